// The window's menus and keys as data: the menu bar with its texts and
// command numbers, the thirteen shortcut keys, and the context menu of the
// board and the move list with the states it shows.
#pragma once

#include <string>
#include <vector>

#include "ui/command_ids.h"

struct MenuItem {
    // nullptr for a separator. The text after a tab is a label shown at the
    // right; no item has a key of its own.
    const char* text;
    int id;
    // What the item does, for a status bar that shows prompts (this one has
    // no pane for them); nullptr for none.
    const char* prompt = nullptr;
    // Whether the item carries a check mark when its command is checked.
    bool checkable = false;
};

struct MenuPopup {
    const char* title;
    std::vector<MenuItem> items;
};

// The menu bar, left to right. Item 57616 stands for the recent files: it is
// replaced by up to four of them and, while there are none, stays, greyed.
const std::vector<MenuPopup>& MainMenu();
inline constexpr const char* kRecentFilesPlaceholder = "最近使ったファイル";
inline constexpr int kMaxRecentFiles = 4;

enum class AcceleratorKey { N, O, S, Z, X, C, V, Backspace, Delete, Insert, F6 };

struct Accelerator {
    bool ctrl;
    bool alt;
    bool shift;
    AcceleratorKey key;
    int id;
};

// Exactly these: the game menu's "Ctrl+S", "Ctrl+P" and "Ctrl+K" are labels
// only, and Ctrl+S saves.
const std::vector<Accelerator>& Accelerators();

// The text of recent file `index` (from 0) in the File menu: its number as
// the mnemonic, and the path with every "&" doubled so it shows as it is.
std::string RecentFileMenuText(int index, const std::string& path);

struct ContextMenuEntry {
    // Empty for a separator.
    std::string text;
    int id = 0;
    // A name that tests and the windows use to find the entry.
    std::string name;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    // A popup of its own when not empty.
    std::vector<ContextMenuEntry> submenu;

    bool IsSeparator() const { return text.empty(); }
};

// The strengths, weakest first, as the context menu names them.
const std::vector<std::string>& LevelNames();
