/* Every resource, command, control, timer and message id of calico.
   Plain #defines only: read by the C++ sources and by windres. */
#ifndef CALICO_RESOURCE_H
#define CALICO_RESOURCE_H

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

/* Program icon; the day images are numbered by the day icon table. */
#define IDI_CALICO 110

/* Tray menu, options window and its help window. */
#define IDM_TRAY 146
#define IDD_OPTIONS 149
#define IDD_OPTIONSHELP 151

/* Tray menu commands. */
#define CM_EXIT 40004
#define CM_OPTIONS 40011
#define CM_COPYSHORT 40030
#define CM_COPYLONG 40031
#define CM_COPYUSER 40032
#define CM_SHIFTICON 40034
#define CM_HOTKEY 40035

/* Options window controls. */
#define IDC_SHIFTICON 1001
#define IDC_AUTOINSERT 1002
#define IDC_WHITE 1003
#define IDC_GRAY 1004
#define IDC_TRANSPARENT 1005
#define IDC_SHORTDATE 1006
#define IDC_LONGDATE 1007
#define IDC_USERDATE 1008
#define IDC_USERFORMAT 1009
#define IDC_OPTIONSHELP 1010
#define IDC_PROGRAMICON 1011

/* The notification-area icon and its callback message. */
#define ID_TRAYICON 32517
#define WM_TRAYICON 32868

/* Timers of the hidden window. */
#define TIMER_DATECHECK 1
#define TIMER_FEEDBACK 2
#define TIMER_SHIFT 3
#define TIMER_PASTE 4

/* The system-wide hotkey (Ctrl+Alt+D). */
#define HOTKEY_DATE 1

#endif
