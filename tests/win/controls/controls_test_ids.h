/* The test dialog that holds one of each input control. */
#ifndef CONTROLS_TEST_IDS_H
#define CONTROLS_TEST_IDS_H

#define IDD_CONTROLS_TEST 9100
#define IDC_T_DIRECTORY 9101
#define IDC_T_COMMANDLINE 9102
#define IDC_T_EDITOR 9103
#define IDC_T_INTERVAL 9104
#define IDC_T_RESOLUTION 9105
#define IDC_T_DATE 9106
#define IDC_T_CALENDAR 9107
#define IDC_T_TIME 9108
#define IDC_T_KEYS 9109

#endif
