#include "ui/menus.h"

const std::vector<MenuPopup>& MainMenu() {
    static const std::vector<MenuPopup> menu = {
        {"ファイル(&F)",
         {{"開く(&O)...\tCtrl+O", ID_FILE_OPEN},
          {"上書き保存(&S)\tCtrl+S", ID_FILE_SAVE},
          {"名前を付けて保存(&A)...", ID_FILE_SAVE_AS},
          {nullptr, 0},
          {kRecentFilesPlaceholder, ID_FILE_MRU_FILE1},
          {nullptr, 0},
          {"アプリケーションの終了(&X)", ID_APP_EXIT}}},
        {"ゲーム(&G)",
         {{"新規ゲームの開始(&S)\tCtrl+S", ID_GAME_NEW, "盤面をクリアして、新規ゲームを開始"},
          {nullptr, 0},
          {"ゲームの中止(&P)\tCtrl+P", ID_GAME_STOP, "現在プレイ中のゲームを中断"},
          {nullptr, 0},
          {"棋譜（ゲーム開始前の状態に設定）(&K)\tCtrl+K", ID_GAME_RECORD,
           "棋譜モード、盤面をクリアしてゲーム開始前の状態に設定"}}},
        {"表示(&V)", {{"ステータス バー(&S)", ID_VIEW_STATUS_BAR, nullptr, true}}},
        {"ヘルプ(&H)", {{"バージョン情報 Larkstonefold(&A)...", ID_APP_ABOUT}}},
    };
    return menu;
}

const std::vector<Accelerator>& Accelerators() {
    using Key = AcceleratorKey;
    static const std::vector<Accelerator> table = {
        {true, false, false, Key::N, ID_FILE_NEW},
        {true, false, false, Key::O, ID_FILE_OPEN},
        {true, false, false, Key::S, ID_FILE_SAVE},
        {true, false, false, Key::Z, ID_EDIT_UNDO},
        {true, false, false, Key::X, ID_EDIT_CUT},
        {true, false, false, Key::C, ID_EDIT_COPY},
        {true, false, false, Key::V, ID_EDIT_PASTE},
        {false, true, false, Key::Backspace, ID_EDIT_UNDO},
        {false, false, true, Key::Delete, ID_EDIT_CUT},
        {true, false, false, Key::Insert, ID_EDIT_COPY},
        {false, false, true, Key::Insert, ID_EDIT_PASTE},
        {false, false, false, Key::F6, ID_NEXT_PANE},
        {false, false, true, Key::F6, ID_PREV_PANE},
    };
    return table;
}

std::string RecentFileMenuText(int index, const std::string& path) {
    // Built piece by piece: GCC 12 warns of overlapping copies, wrongly, at
    // "&" + std::to_string(...).
    std::string text = "&";
    text += std::to_string(index + 1);
    text += ' ';
    for (const char c : path) {
        text += c;
        if (c == '&') {
            text += '&';
        }
    }
    return text;
}

const std::vector<std::string>& LevelNames() {
    static const std::vector<std::string> names = {"入門(&1)", "初級(&2)", "中級(&3)",
                                                   "標準(&4)", "上級(&5)", "最強(&6)"};
    return names;
}
