/* Every resource, command and control id of tempra.
   Plain #defines only: read by the C++ sources and by windres. */
#ifndef TEMPRA_RESOURCE_H
#define TEMPRA_RESOURCE_H

/* Menu bar and accelerator table of the main window. */
#define IDM_TEMPRA 100
#define IDA_TEMPRA 100

/* Program icon. */
#define IDI_TEMPRA 1003

/* Event commands. */
#define CM_EVENTADD 101
#define CM_EVENTEDIT 102
#define CM_EVENTCOPY 103
#define CM_HELPCONTENTS 104
#define CM_EVENTDELETE 105
#define CM_EVENTLAUNCH 106
#define CM_EVENTINFO 107
#define CM_EVENTENABLE 108
#define CM_SELECTFONT 109
#define CM_USINGHELP 110
#define CM_VIEWLOGFILE 111
#define CM_SETDEFAULTEVENT 112
#define CM_EVENTAUTOLAUNCH 113
#define CM_EVENTRESCHEDULE 114

/* Control bar position button. */
#define CM_TOGGLEBAR 203

/* Recent files: item k (1..4) is CM_OPENFILE1 + k - 1. */
#define CM_OPENFILE1 210
#define CM_OPENFILE2 211
#define CM_OPENFILE3 212
#define CM_OPENFILE4 213

/* Options menu. */
#define CM_SYSTEMOPTIONS 702
#define CM_STARTATLOGON 716
#define CM_SORTBYFREQUENCY 706
#define CM_SORTBYDESCRIPTION 714
#define CM_SORTBYNEXTSCHEDULED 715
#define CM_TOGGLECONTROL 800
#define CM_TOGGLESTATUS 801
#define CM_TOGGLELABEL 802
#define CM_SAVESETTINGSNOW 10
#define CM_SAVESETTINGS 11

/* Help menu. */
#define CM_HELPABOUT 2009

/* File menu. */
#define CM_EXIT 24310
#define CM_FILENEW 24331
#define CM_FILEOPEN 24332
#define CM_FILESAVE 24333
#define CM_FILESAVEAS 24334
#define CM_FILECLOSE 24339

/* Accelerator-only commands. 24322, 24323, 24324 and 24326 have no handler:
   the keys Shift+Del, Ctrl+Ins, Shift+Ins and Ctrl+Del do nothing. */
#define CM_EDITCUT 24322
#define CM_EDITCOPY 24323
#define CM_EDITPASTE 24324
#define CM_ENTERKEY 24325
#define CM_EDITCLEAR 24326
#define CM_INSERTKEY 24327
#define CM_DELETEKEY 24328
#define CM_CTRLENTERKEY 24329

/* System-menu commands of the main frame. */
#define SC_TOGGLECOMPACT 0xF200 /* 61952 */
#define SC_ALWAYSONTOP 61953
#define SC_ENABLESCHEDULING 61954

/* Hint strings: each hint's string id is its command id (the text before
   "\n" goes to the status bar, the text after it is the button's tool tip).
   Recent-file items 210..213 share one text; system-menu hints use the
   system-command ids above. */

/* Control bar button bitmaps. */
#define IDB_ADD 600
#define IDB_EDIT 601
#define IDB_COPY 602
#define IDB_DELETE 603
#define IDB_LAUNCH 604
#define IDB_ENABLE 605
#define IDB_INFO 606
#define IDB_OPEN 607
#define IDB_SAVE 608
#define IDB_BARPOSITION 609
#define IDB_HELP 615

/* Each small picture also comes 1.5 and 2 times as large, for 150 % and
   200 % screens, under its id plus one of these. */
#define IDB_ART24 1000
#define IDB_ART32 2000

/* Label bar pattern (8 x 8) and start-up picture. */
#define IDB_LABELPATTERN 500
#define IDB_SPLASH 900

/* Windows of the main frame. */
#define IDW_CONTROLBAR 3
#define IDW_STATUSBAR 32040
#define IDW_EVENTLIST 701
#define IDW_LABELBAR 802
#define ID_SCHEDULER_TIMER 100
#define WM_RESIZEGADGETS_OFFSET 100 /* message WM_USER + 100 */

/* Message dialog (Display Message events). */
#define IDD_MESSAGE 2
#define IDC_MESSAGE_GROUP 101
#define IDC_MESSAGE_TEXT 500

/* Event information dialog. */
#define IDD_EVENTINFO 10
#define IDC_INFO_DESCRIPTION 202
#define IDC_INFO_LASTEXECUTED 203
#define IDC_INFO_NEXTSCHEDULED 204
#define IDC_INFO_LASTSCHEDULED 205
#define IDC_INFO_FREQUENCY 305
#define IDC_INFO_WORKINGDIR 320
#define IDC_INFO_COMMANDLINE 321
#define IDC_INFO_LASTMISSED 326
#define IDC_INFO_LASTRESULT 329

/* Help push button of every dialog that has one. */
#define IDC_HELPBUTTON 304

/* About dialog. */
#define IDD_ABOUT 22000
#define IDC_ABOUT_VERSION 22001
#define IDC_ABOUT_COPYRIGHT 22002
#define IDC_ABOUT_DEBUG 22003
#define IDC_ABOUT_ICON 22004

/* Help topics (context numbers of the help window). */
#define HELPCTX_CONTENTS 0
#define HELPCTX_USINGHELP 1
#define HELPCTX_EVENT_ACTION 31002
#define HELPCTX_EVENT_DESCRIPTION 31015
#define HELPCTX_EVENT_INFO 31035
#define HELPCTX_EVENT_KEYS 31037
#define HELPCTX_EVENT_OPTIONS 31045
#define HELPCTX_EVENT_SCHEDULE 31057
#define HELPCTX_SYSTEM_OPTIONS 31064
#define HELPCTX_EVENT_DURATION 31070

/* Event sheet: the tabbed dialog's frame and tab strip, the six page
   templates and their controls (ids repeat from page to page). */
#define IDD_EVENT_FRAME 2010
#define IDD_EVENT_DESCRIPTION 2000
#define IDD_EVENT_OPTIONS 2001
#define IDD_EVENT_SCHEDULE 2004
#define IDD_EVENT_KEYS 2005
#define IDD_EVENT_ACTION 2006
#define IDD_EVENT_DURATION 2008
#define IDC_PROPERTYTAB 29000
#define IDC_PAGE_PREVIOUS 301
#define IDC_PAGE_NEXT 302
#define IDC_PAGE_NOW 303
#define IDC_PAGE_TEST 322
#define IDC_DESC_DESCRIPTION 323
#define IDC_DESC_COMMANDLINE 321
#define IDC_DESC_WORKINGDIR 320
#define IDC_DESC_RUNSTYLE 319
#define IDC_SCHED_FREQUENCY 305
#define IDC_SCHED_DATE 306
#define IDC_SCHED_TIME 307
#define IDC_SCHED_TYPEGROUP 308
#define IDC_SCHED_MINUTES 309
#define IDC_SCHED_HOURS 310
#define IDC_SCHED_DAYS 311
#define IDC_SCHED_INTERVAL 312
#define IDC_SCHED_INTERVALLABEL 313
#define IDC_SCHED_FROMGROUP 320
#define IDC_SCHED_COMPLETED 314
#define IDC_SCHED_SCHEDULED 205
#define IDC_SCHED_DAYSGROUP 330
#define IDC_SCHED_WEEKLABEL 331
#define IDC_SCHED_WEEK 332
#define IDC_SCHED_WEEKDAYLABEL 333
#define IDC_SCHED_WEEKDAY 334
#define IDC_SCHED_DATESGROUP 335
#define IDC_SCHED_LASTDAY 336
#define IDC_SCHED_FIRSTDATE 340 /* the box of date d is IDC_SCHED_FIRSTDATE + d - 1 */
#define IDC_ACTION_GROUP 300
#define IDC_ACTION_RUN 309
#define IDC_ACTION_MESSAGE 308
#define IDC_ACTION_SHUTDOWN 303
#define IDC_ACTION_REBOOT 305
#define IDC_ACTION_TEXT 500
#define IDC_ACTION_TEXTLABEL 501
#define IDC_OPT_ENABLED 310
#define IDC_OPT_DISABLEAFTER 312
#define IDC_OPT_DELETEAFTER 311
#define IDC_OPT_EXECUTEPASTDUE 313
#define IDC_OPT_PROMPT 314
#define IDC_OPT_LOGTOFILE 315
#define IDC_OPT_AUDIBLE 316
#define IDC_OPT_RESCHEDULEPASTDUE 320
#define IDC_OPT_SUSPEND 303
#define IDC_OPT_LOGFILE 305
#define IDC_OPT_LOGFILELABEL 400
#define IDC_KEYS_SENDKEYS 303
#define IDC_KEYS_DELAY 306
#define IDC_KEYS_TEXT 305
#define IDC_DUR_INDEFINITELY 320
#define IDC_DUR_GROUP 311
#define IDC_DUR_DATELABEL 315
#define IDC_DUR_DATE 306
#define IDC_DUR_TIMELABEL 316
#define IDC_DUR_TIME 307
/* Each run of the event: the job options. */
#define IDC_DUR_RUNGROUP 341
#define IDC_DUR_IFRUNNINGLABEL 342
#define IDC_DUR_IFRUNNING 343
#define IDC_DUR_TIMELIMITLABEL 344
#define IDC_DUR_TIMELIMIT 345
#define IDC_DUR_WAKE 346

/* Input controls, System Options and View Log File. */
#define IDD_WORKINGDIR 3
#define IDD_COMMANDLINE 5
#define IDD_VIEWLOG 7
#define IDD_SYSTEMOPTIONS 705
#define IDB_EDITPRESSED 32480
#define IDB_EDITRELEASED 32481
#define IDB_CALENDAR 32482
#define IDB_CALENDARPRESSED 32483
#define IDB_PREVMONTH 32484
#define IDB_NEXTMONTH 32485
#define IDB_BROWSE 32486
#define IDB_BROWSEPRESSED 32487
#define IDC_COMPANIONBUTTON 32489
#define IDC_SPINNER 32679
#define IDC_SO_DISPLAY 203
#define IDC_SO_FREQUENCY 305
#define IDC_SO_NEXTSCHEDULED 204
#define IDC_SO_SCHEDULE 209
#define IDC_SO_AUTOLOAD 207
#define IDC_SO_RESOLUTION 206
#define IDC_SO_VIEWEREDITOR 205
#define IDC_SO_BATCHEDITOR 208
#define IDC_SO_LOGVIEWER 210
#define IDC_VIEWLOG_LIST 101

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#endif /* TEMPRA_RESOURCE_H */
