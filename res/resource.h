// Every resource id of the program, named once. Read by the resource compiler
// and by the C++, so it holds nothing but #defines.
#ifndef VELMORA_RESOURCE_H
#define VELMORA_RESOURCE_H

// The program icon.
#define IDI_VELMORA 103

// Pictures: 8-bit BMP files of type DIB. The main screen and the sprite
// sheet share one colour table.
#define IDB_MAIN_SCREEN 106
#define IDB_SPRITE_SHEET 107
#define IDB_TITLE 112
#define IDB_PUBLISHER_LOGO 113

// Sounds: RIFF WAVE files of type WAVE.
#define IDW_MENU_MUSIC 114
#define IDW_GOAL 115
#define IDW_HIT 116
#define IDW_WALL 117
#define IDW_START 118
#define IDW_PAUSE 119
#define IDW_LOSE 120
#define IDW_WIN 121

// Dialog templates.
#define IDD_SETTINGS 106
#define IDD_SPLASH 111

// Controls that are never addressed: labels and group boxes.
#define IDC_STATIC (-1)

// The game menu. Each row of choices has consecutive ids, weakest, slowest
// or shortest first, so a setting is its control's offset in the row.
#define IDC_PORTRAIT_0 1004
#define IDC_PORTRAIT_1 1005
#define IDC_PORTRAIT_2 1006
#define IDC_PORTRAIT_3 1007
#define IDC_PORTRAIT_4 1008
#define IDC_COM_LEVEL_0 1010
#define IDC_COM_LEVEL_1 1011
#define IDC_COM_LEVEL_2 1012
#define IDC_COM_LEVEL_3 1013
#define IDC_COM_LEVEL_4 1014
#define IDC_SPEED_0 1025
#define IDC_SPEED_1 1026
#define IDC_SPEED_2 1027
#define IDC_SPEED_3 1028
#define IDC_SPEED_4 1029
#define IDC_LENGTH_0 1030
#define IDC_LENGTH_1 1031
#define IDC_LENGTH_2 1032
#define IDC_SOUND_ON 1038
#define IDC_SOUND_OFF 1039

// The splash screen's one button, which shows the picture.
#define IDC_SPLASH_PICTURE 1043

// Commands the program adds to the main window's system menu: 1x..4x. Below
// the system's own (0xF000 and up) and multiples of 16, because the system
// keeps the low four bits of WM_SYSCOMMAND for itself.
#define IDM_SCALE_1 0x0010
#define IDM_SCALE_2 0x0020
#define IDM_SCALE_3 0x0030
#define IDM_SCALE_4 0x0040

#endif
