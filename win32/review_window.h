// CReviewWindow: the review of the game (対局の検討) on Windows, a top-level
// window owned by the main frame and opened beside it, laid out and drawn as
// the Linux window's. It paints the graph that LayOutReviewGraph lays out
// (Black's value move by move, solid and black where solved exactly, dashed
// and blue where estimated, the position the main window shows marked in
// red), the progress with a bar and a 中止 button while the review runs, and
// for each side its total loss and its three worst moves in a list. A click
// on a point of the graph or on a listed move takes the main window to that
// position. Everything here runs on the user-interface thread.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "record/game_review.h"
#include "ui/review_controller.h"
#include "ui/review_graph.h"
#include "win32/larkstonefold_view.h"

// What the window shows and where its clicks and its button go: the review
// controller, and the main window for the position it shows.
class ReviewSource {
  public:
    virtual ~ReviewSource() = default;
    virtual const std::vector<ReviewedStone>& Stones() const = 0;
    // Stones to review in all.
    virtual int Total() const = 0;
    virtual bool Running() const = 0;
    // The position the main window shows, in stones placed; -1 when it shows
    // none of the record's (no record mode).
    virtual int ShownPosition() const = 0;
    // The 中止 button.
    virtual void Cancel() = 0;
    // The window's close box: the review is no longer wanted.
    virtual void Dismiss() = 0;
    // A point of the graph or a listed move was chosen.
    virtual void GoToPosition(int stones) = 0;
};

class WindowController;

// The source in the program: the window controller's review, and the
// position the main window shows.
class ControllerReviewSource : public ReviewSource {
  public:
    explicit ControllerReviewSource(WindowController& controller) : m_controller(controller) {}
    const std::vector<ReviewedStone>& Stones() const override;
    int Total() const override;
    bool Running() const override;
    int ShownPosition() const override;
    void Cancel() override;
    void Dismiss() override;
    void GoToPosition(int stones) override;

  private:
    WindowController& m_controller;
};

class CReviewWindow : public ReviewWindow {
  public:
    static constexpr const wchar_t* kClassName = L"LarkstonefoldReview";
    static constexpr int kCancelButton = 101;
    static constexpr int kProgressText = 102;
    static constexpr int kProgressBar = 103;
    static constexpr int kBlackLoss = 104;
    static constexpr int kWhiteLoss = 105;
    // Each side's worst moves, Black's and White's.
    static constexpr int kWorstMoves[2] = {106, 107};
    // The value line where solved and where estimated, and the mark of the
    // position the main window shows.
    static constexpr COLORREF kExactColour = RGB(0, 0, 0);
    static constexpr COLORREF kEstimateColour = RGB(90, 110, 200);
    static constexpr COLORREF kCurrentColour = RGB(220, 40, 40);

    // owner: the main frame, beside which the window opens; scale: 1 at 96
    // DPI.
    CReviewWindow(HINSTANCE instance, HWND owner, ReviewSource& source, double scale = 1.0);
    ~CReviewWindow() override;
    CReviewWindow(const CReviewWindow&) = delete;
    CReviewWindow& operator=(const CReviewWindow&) = delete;

    // --- ReviewWindow.
    void ShowReview() override;
    void UpdateReview() override;
    void CloseReview() override;

    HWND Handle() const { return m_handle; }
    HWND Control(int id) const { return ::GetDlgItem(m_handle, id); }
    bool Visible() const { return m_handle != nullptr && ::IsWindowVisible(m_handle); }
    // The graph as last laid out, in the window's client pixels, and as
    // last painted (the picture copied to the window at the graph's place).
    const ReviewGraph& Graph() const { return m_graph; }
    const Picture& GraphPicture() const { return m_picture; }
    RECT GraphRect() const { return m_graphRect; }
    // The positions the rows of side's list (0 Black, 1 White) go to, in
    // order.
    const std::vector<int>& RowPositions(int side) const { return m_rowPositions[side]; }

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool Create();
    void CreateControls();
    void LayOut();
    // Lays the graph out again and paints it into m_picture.
    void DrawGraph();
    void PaintGraph(HDC dc) const;
    void FillWorstMoves();
    void OnGraphClick(int x, int y);
    int Scaled(int pixels) const;

    HINSTANCE m_instance;
    HWND m_owner;
    ReviewSource& m_source;
    double m_scale;
    HWND m_handle = nullptr;
    HFONT m_font = nullptr;
    HFONT m_smallFont = nullptr;
    RECT m_graphRect{};
    ReviewGraph m_graph;
    Picture m_picture;
    std::vector<std::wstring> m_rowTexts[2];
    std::vector<int> m_rowPositions[2];
};
