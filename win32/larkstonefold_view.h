// CLarkstonefoldView: the form view that fills the window above the status
// bar, dialog 101 with the board picture drawn at its origin and the record
// controls to its right. It is the GameWindow of the play and replay
// controllers and shows what they have it show; the window's shared logic
// (WindowController) decides everything else. Everything here runs on the
// user-interface thread but Post, which any thread may call.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "flow/game_window.h"
#include "ui/settings_store.h"
#include "ui/window_controller.h"
#include "ui/window_system.h"
#include "win32/stone_sound.h"

class CLarkstonefoldDoc;

// A 32-bit top-down picture in a DIB section, readable pixel by pixel.
class Picture {
  public:
    Picture() = default;
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    HBITMAP Bitmap() const { return m_bitmap; }
    // 0x00RRGGBB.
    std::uint32_t Pixel(int x, int y) const;
    std::uint32_t* Row(int y) { return m_bits + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* Row(int y) const { return m_bits + static_cast<std::size_t>(y) * m_width; }
    // The block of width x height pixels at (left, top).
    std::vector<std::uint32_t> Block(int left, int top, int width, int height) const;
    bool IsNull() const { return m_bitmap == nullptr; }

  private:
    HBITMAP m_bitmap = nullptr;
    std::uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

class CLarkstonefoldView : public GameWindow {
  public:
    // Posted to the view when work waits for the user-interface thread.
    static constexpr UINT kRunPostedWork = WM_APP + 1;
    // The view's timer that shows the frames of turning stones.
    static constexpr UINT_PTR kFlipTimer = 1;

    CLarkstonefoldView(HINSTANCE instance, CLarkstonefoldDoc& document, WindowSystem& system,
                       SettingsStore& recentStore, SettingsStore& optionsStore);
    ~CLarkstonefoldView() override;
    CLarkstonefoldView(const CLarkstonefoldView&) = delete;
    CLarkstonefoldView& operator=(const CLarkstonefoldView&) = delete;

    // Creates dialog 101 as a child of frame at (0, 0) and lays it out at
    // scale (1 at 96 DPI). False when it cannot be created.
    bool Create(HWND frame, double scale);
    // Places the controls and sizes the form for scale.
    void LayOut(double scale);
    // Gives each label formFont, or where its text would run past the width
    // the layout gives it (a face whose characters are all full-width, say),
    // the same face a pixel smaller at a time until it fits. LayOut does it
    // with the form's own font.
    void FitLabels(HFONT formFont);
    HWND Handle() const { return m_handle; }
    WindowController& Controller() { return m_controller; }
    const WindowController& Controller() const { return m_controller; }
    double Scale() const { return m_scale; }

    HWND Control(int id) const { return ::GetDlgItem(m_handle, id); }
    std::wstring ControlText(int id) const;

    // --- GameWindow.
    void DrawBoard() override;
    void ShowCounts() override;
    void AddMoveRow(int moveIndex, int color, Move square) override;
    void DeleteAllMoveRows() override;
    void DeleteMoveRowsFrom(int row) override;
    int MoveRowCount() const override;
    void SelectMoveRow(int row) override;
    void ScrollMoveListToTop() override;
    void EnableReplayButtons(bool enabled) override;
    std::string FirstPlayerText() const override;
    void SetFirstPlayerText(const std::string& text) override;
    void EnableGameSetUp(bool enabled) override;
    void PlayStoneSound() override;
    MessageAnswer Message(const std::string& text, MessageIcon icon,
                          MessageButtons buttons) override;
    void Post(std::function<void()> task) override;

    // --- For the frame's WindowSystem.
    void SetCountTexts(const std::string& moves, const std::string& black,
                       const std::string& white);
    void SetUpMoveListColumns(const std::vector<std::string>& titles, int width);
    void RedrawBoardOverlay();

    // The board as the game draws it (no marks or hints), composed afresh on
    // every DrawBoard: 432 x 432, or 864 x 864 from the pictures drawn at
    // twice the size when the scale is above 1.
    const Picture& ComposedPicture() const { return m_composed; }
    // What the window shows at the board's place: the composed board with
    // the legal-move marks and the hints over it, in the window's pixels.
    Picture ShownPicture() const;
    // Where the context menu opens on the screen when it is asked for from
    // the keyboard, where being the window that had the focus: beside the
    // move list's selected row (brought into view) when it was the list,
    // else on the board.
    POINT KeyboardMenuPoint(HWND where);
    // Shows the context menu at a point on the screen.
    void ShowContextMenu(POINT screen);
    // Builds the context menu as it shows now; the caller destroys it.
    HMENU CreateContextMenu();
    // Runs the work posted so far.
    void RunPostedWork();
    // Whether the frames of turning stones are being shown.
    bool FlipTimerRunning() const { return m_flipTimerRunning; }
    StoneSound& Sound() { return *m_sound; }

  private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void LoadPictures();
    void ComposeBoard();
    // Draws the marks and hints onto picture, composed at artScale.
    void DrawOverlay(Picture& picture, int artScale) const;
    void Paint(HDC dc) const;
    int ArtScale() const { return m_scale > 1.0 ? 2 : 1; }
    int BoardPixels() const;

    HINSTANCE m_instance;
    CLarkstonefoldDoc& m_document;
    WindowController m_controller;
    HWND m_handle = nullptr;
    double m_scale = 1.0;
    HBITMAP m_boardArt[2] = {nullptr, nullptr};
    HBITMAP m_stoneArt[2] = {nullptr, nullptr};
    Picture m_composed;
    std::unique_ptr<StoneSound> m_sound;
    HFONT m_hintFont[2] = {nullptr, nullptr};
    // The smaller faces that labels were given to fit.
    std::vector<HFONT> m_labelFonts;
    bool m_flipTimerRunning = false;

    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
};
