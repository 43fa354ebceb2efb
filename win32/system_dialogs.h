// The system's dialogs as the game uses them: message boxes captioned with
// the application's name, the Open and Save As dialogs for record files
// (replaceable, so that tests can answer them), and the about box.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <string>

#include "flow/message.h"

inline constexpr const wchar_t* kApplicationName = L"Larkstonefold";

// A message box owned by the active window of this thread, or by owner's
// top window when none is active. Escape and the close box answer Cancel
// where there is one, else OK.
MessageAnswer ShowWindowsMessage(const std::string& text, MessageIcon icon, MessageButtons buttons);
// Makes every message of the program a Windows message box.
void InstallWindowsMessageFunction();

using OpenFileDialog = std::function<std::string(HWND owner)>;
using SaveFileDialog = std::function<std::string(HWND owner, const std::string& proposedName)>;

// The name of a record file to open, or empty.
std::string AskOpenFileName(HWND owner);
// The name to save under, proposing proposedName, or empty.
std::string AskSaveFileName(HWND owner, const std::string& proposedName);
// Install a replacement (an empty function restores the real dialog); each
// returns the one it replaces.
OpenFileDialog SetOpenFileDialog(OpenFileDialog dialog);
SaveFileDialog SetSaveFileDialog(SaveFileDialog dialog);

// The about box, dialog 100, modal over owner.
void ShowAboutBox(HINSTANCE instance, HWND owner);
