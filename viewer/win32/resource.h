// Resource ids of orvexv.exe, shared by the resource script and the code.
#pragma once

// The program's icon, all its sizes (orvexv.ico, made at build time).
#define IDI_ORVEXV 100

// Pictures: the PNG files of the Qt viewer, as raw data.
#define IDP_ORVEXV 101
#define IDP_SWITCH 102
#define IDP_MINIMIZE 103
#define IDP_MENU 104
// The settings dialog's OK and Cancel, as the Qt face's buttons show them.
#define IDP_OK 105
#define IDP_CANCEL 106

// The settings dialog and its controls.
#define IDD_SETTINGS 200
#define IDC_FRAME1 201
#define IDC_DEFAULT_CHANNEL 202
#define IDC_FRAME2 203
#define IDC_START_MINIMIZED 204
#define IDC_START_ROLLED 205
#define IDC_ENABLE_INFORMER 206
#define IDC_ONE_CHANNEL 207
#define IDC_LABEL1 208
#define IDC_ORVEXCTL 209
#define IDC_LEAD_LABEL 210
#define IDC_LEAD 211
#define IDC_LEAD_SPIN 212

// The search window: the text looked for and the list of the programmes found.
#define IDD_SEARCH 300
#define IDC_SEARCH_TEXT 301
#define IDC_SEARCH_LIST 302

// The "now and next" window: a line per channel.
#define IDD_NOW_NEXT 310
#define IDC_NOW_NEXT_LIST 311
