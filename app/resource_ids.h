// The numbers of the window's commands and of the form's controls. Commands
// reach their handlers by these numbers, the way menu items, shortcut keys and
// buttons all arrive as one kind of command.
#pragma once

// Commands of the game menu, handled by the view.
inline constexpr int ID_GAME_NEW = 32779;
inline constexpr int ID_GAME_STOP = 32811;
inline constexpr int ID_GAME_RECORD = 32825;

// Commands of the file menu and the application.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
// The four recent-file entries are 57616..57619.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Edit and pane commands: they have shortcut keys but nothing handles them.
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// Status-bar panes.
inline constexpr int ID_INDICATOR_STATUS = 129;
inline constexpr int ID_INDICATOR_MODE = 130;

// Controls of the form.
inline constexpr int IDC_MOVE_COUNT = 1002;
inline constexpr int IDC_BLACK_COUNT = 1003;
inline constexpr int IDC_WHITE_COUNT = 1004;
inline constexpr int IDC_MOVE_LIST = 1008;
inline constexpr int IDC_BACK = 1010;
inline constexpr int IDC_NEXT = 1011;
inline constexpr int IDC_FIRST_PLAYER = 1012;
