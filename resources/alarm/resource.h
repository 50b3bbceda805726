/* Resource and command ids of Wakely (alarm.exe). */
#pragma once

/* Icons: the program, the about box flag, the built-in set 175..235. */
#define IDI_WAKELY 101
#define IDI_FLAG 102
#define IDI_BUILTIN_FIRST 175
#define IDI_BUILTIN_LAST 235

/* Dialogs. */
#define IDD_MAIN 103
#define IDD_ABOUT 104
#define IDD_EXIT 106
#define IDD_NOTIFY 107
#define IDD_ALARM 108
#define IDD_CHOOSEICON 113
#define IDD_SETTIME 114
#define IDD_SOUND 116

/* Menus. */
#define IDM_TRAY 111
#define IDM_CONTEXT_ROW 112
#define IDM_CONTEXT_EMPTY 115

/* Strings: the list's column titles. */
#define IDS_COL_EVENT 100
#define IDS_COL_DATE 101
#define IDS_COL_TIME 102
#define IDS_COL_SUBJECT 103

/* Commands of the main window. */
#define CM_EXIT 2 /* IDCANCEL: the Exit button, Escape, the close box */
#define CM_TRAYCLOSE 8
#define CM_ABOUT 112 /* also on the system menu, so a multiple of 16 */
#define CM_HIDE 1000
#define CM_ADD 1005
#define CM_DELETE 1008
#define CM_EDIT 40005
#define CM_OPEN 40009
/* System-menu ids are multiples of 16: the system uses the four low bits. */
#define CM_WAKE 40016 /* system menu: wake the computer for alarms */
#define CM_SOUND 40032 /* system menu: the alarm sound */
#define CM_LOGON 40048 /* system menu: start Wakely when the user logs on */
#define CM_CHOOSEICON 40064 /* the alarm dialog's system menu: the icon chooser */

/* Main window controls. */
#define IDC_LIST 1001

/* About box. */
#define IDC_ABOUT_ICON 1101
#define IDC_ABOUT_TEXT 1102

/* Notification window and alarm dialog. */
#define IDC_ALARMICON 1201
#define IDC_DATE 1202
#define IDC_TIME 1203
#define IDC_SUBJECT 1204
#define IDC_NAME 1205
#define IDC_SETTIME 1206

/* Notification window: snoozing, and the note on a sound that will not play. */
#define IDC_SNOOZE 1207
#define IDC_SNOOZE_LENGTH 1208
#define IDC_SOUND_NOTE 1209

/* Set-time dialog. */
#define IDC_HOUR 1301
#define IDC_MINUTE 1302
#define IDC_TIMESPIN 1303
#define IDC_AM 1304
#define IDC_PM 1305
#define IDC_REPEAT 1306
#define IDC_DAY 1307
#define IDC_MONTH 1308
#define IDC_YEAR 1309
#define IDC_DATESPIN 1310
#define IDC_TIMEFRAME 1311
#define IDC_DATEFRAME 1312
#define IDC_DATELABEL 1313
#define IDC_COLON1 1314
#define IDC_COLON2 1315
#define IDC_COLON3 1316
#define IDC_DAYSGROUP 1317
#define IDC_WEEKDAY0 1320 /* Sunday .. Saturday: 1320..1326 */
#define IDC_MONTHDAY1 1331 /* days 1..31: 1331..1361 */

/* Alarm sound dialog. */
#define IDC_SOUND_BEEP 1501
#define IDC_SOUND_FILE 1502
#define IDC_SOUND_NONE 1503
#define IDC_SOUND_PATH 1504
#define IDC_SOUND_BROWSE 1505
#define IDC_SOUND_PLAY 1506

/* Icon chooser. */
#define IDC_FILENAME 1401
#define IDC_ICONLIST 1402
#define IDC_BROWSE 1403
