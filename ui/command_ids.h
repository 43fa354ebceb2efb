// The numbers of the window's commands, resources and controls, shared by the
// two windows and by the Windows resource script (which is why they are
// macros: the resource compiler reads this file too). Commands reach their
// handlers by these numbers, the way menu items, shortcut keys and buttons
// all arrive as one kind of command.
#ifndef LARKSTONEFOLD_UI_COMMAND_IDS_H
#define LARKSTONEFOLD_UI_COMMAND_IDS_H

// Resources.
#define IDD_ABOUTBOX 100
#define IDD_BOARD_FORM 101
#define IDR_MAINFRAME 128
#define IDB_BOARD 310
#define IDB_STONES 311
#define IDR_STONE_SOUND 313
// The pictures drawn at twice the size, for screens of twice the density.
#define IDB_BOARD_2X 320
#define IDB_STONES_2X 321

// Strings.
#define IDS_APPLICATION_NAME 57344

// Commands of the game menu, handled by the view.
#define ID_GAME_NEW 32779
#define ID_GAME_STOP 32811
#define ID_GAME_RECORD 32825

// Commands of the file menu and the application.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
// The four recent-file entries are 57616..57619.
#define ID_FILE_MRU_FILE1 57616
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_VIEW_STATUS_BAR 59393

// Edit and pane commands: they have shortcut keys but nothing handles them.
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681

// The context menu of the board and the move list.
#define ID_CONTEXT_TAKE_BACK 33100
#define ID_CONTEXT_HINT 33101
#define ID_CONTEXT_LEGAL_MOVES 33102
// Strength 1..6 are 33111..33116.
#define ID_CONTEXT_LEVEL1 33111
#define ID_CONTEXT_COPY_RECORD 33120
#define ID_CONTEXT_PASTE_RECORD 33121
#define ID_CONTEXT_ANIMATION 33122
#define ID_CONTEXT_SOUND 33123
#define ID_CONTEXT_REVIEW 33124

// Status-bar panes.
#define ID_INDICATOR_STATUS 129
#define ID_INDICATOR_MODE 130

// Controls of the form.
#define IDC_MOVE_COUNT 1002
#define IDC_BLACK_COUNT 1003
#define IDC_WHITE_COUNT 1004
#define IDC_MOVE_LIST 1008
#define IDC_BACK 1010
#define IDC_NEXT 1011
#define IDC_FIRST_PLAYER 1012

#endif
