// Numeric ids of the resources in the resource libraries (Pentra, Pagrel, Helvar, Tonvel) and of
// the controls in their dialogs. Shared by the .rc scripts and the code: include it from both.
#pragma once

// The test dialog of the window test kit (Pentra): one control of each kind the window layer wraps.
#define IDD_WNDTEST 29000
#define IDC_WNDTEST_NAME 29001
#define IDC_WNDTEST_COUNT 29002
#define IDC_WNDTEST_SIZE 29003
#define IDC_WNDTEST_LIMIT 29004
#define IDC_WNDTEST_CHECK 29005
#define IDC_WNDTEST_RADIO1 29006
#define IDC_WNDTEST_RADIO2 29007
#define IDC_WNDTEST_RADIO3 29008
#define IDC_WNDTEST_LIST 29009
#define IDC_WNDTEST_COMBO 29010
#define IDC_WNDTEST_LABEL 29011
#define IDC_WNDTEST_DRAWN 29012
#define IDC_WNDTEST_ACTION1 29013
#define IDC_WNDTEST_ACTION2 29014
#define IDC_WNDTEST_ACTION3 29015
#define IDC_WNDTEST_LISTBOX 29016

// ---- Backup engine: the file error dialog of the file access check and its report strings ----
#define IDD_FILE_ERROR 147
#define IDC_FILE_ERROR_SKIP 1016
#define IDC_FILE_ERROR_PATH 1017
#define IDC_FILE_ERROR_SHORT 1018
#define IDC_FILE_ERROR_LONG 1019
#define IDC_FILE_ERROR_RETRY 1021
#define IDS_FILE_ERROR_SHORT 560
#define IDS_FILE_ERROR_LONG 561
#define IDS_FILE_ERROR_PATH 562
#define IDS_FILE_ERROR_RETRY 563
#define IDS_FILE_ERROR_SKIP 564
#define IDS_FILE_ERROR_CANCEL 565
// ---- end of the backup engine's file error block ----

// ---- Backup wizard: the media type page (156) with its folder (165), removable drive (166) and
// CD/DVD (168) pages, the FTP settings (284) and proxy settings (285) dialogs ----
#define IDD_PAGE_MEDIA_FOLDER 165
#define IDD_PAGE_MEDIA_REMOVABLE 166
#define IDD_PAGE_MEDIA_DISC 168
#define IDD_FTP_SETTINGS 284
#define IDD_PROXY_SETTINGS 285
// The media type page: the kinds, the title, the caption frame with its help tip button, the
// frame round the kind's page and the place of that page, the help topic button.
#define IDC_MTYPE_FOLDER 1055
#define IDC_MTYPE_REMOVABLE 1059
#define IDC_MTYPE_DISC 1009
#define IDC_MTYPE_LABEL 1038
#define IDC_MTYPE_CAPTION 1073
#define IDC_MTYPE_HELP_TIP 1064
#define IDC_MTYPE_FRAME 1075
#define IDC_MTYPE_PAGES 1074
#define IDC_MTYPE_HELP_TOPIC 1062
#define IDS_MTYPE_CAPTION 149
// The picture at the page's top-left corner.
#define IDB_MEDIA_TYPE 171
// The folder page.
#define IDC_MFOLDER_TO_FOLDER 1140
#define IDC_MFOLDER_FOLDER 1078
#define IDC_MFOLDER_BROWSE 1077
#define IDC_MFOLDER_TO_FTP 1056
#define IDC_MFOLDER_FTP_SETTINGS 1091
#define IDC_MFOLDER_SELF_EXTRACTOR 1139
#define IDC_MFOLDER_SPLIT 1160
// The removable drive page.
#define IDC_MREMOVABLE_DRIVES 1067
// The CD/DVD page and its messages: a drive the writer does not drive (after its letter), its
// backup only copied, the erase notice, no writer at all.
#define IDC_MDISC_DRIVES 1061
#define IDC_MDISC_SPLIT 1063
#define IDC_MDISC_SIZE 1049
#define IDC_MDISC_FILE_COPY 1064
#define IDC_MDISC_ERASE 1065
#define IDC_MDISC_HELP 1173
#define IDS_MDISC_NOT_DRIVEN 480
#define IDS_MDISC_COPY_ONLY 479
#define IDS_MDISC_ERASE_NOTICE 484
#define IDS_MDISC_NO_WRITER 392
// The FTP settings and the message of a missing server.
#define IDC_FTPSET_SERVER 1142
#define IDC_FTPSET_PORT 1054
#define IDC_FTPSET_USER 1055
#define IDC_FTPSET_PASSWORD 1056
#define IDC_FTPSET_FOLDER 1057
#define IDC_FTPSET_PASSIVE 1143
#define IDC_FTPSET_ASK_REPLACE 1144
#define IDC_FTPSET_SYSTEM_SETTINGS 1145
#define IDC_FTPSET_KEEP_LOCAL 1146
#define IDC_FTPSET_PROXY 1091
#define IDS_FTP_NO_SERVER 1208
// The proxy settings and the messages of their missing fields.
#define IDC_PROXY_ON 1141
#define IDC_PROXY_SERVER 1058
#define IDC_PROXY_PORT 227
#define IDC_PROXY_LOGIN 1144
#define IDC_PROXY_USER 1147
#define IDC_PROXY_PASSWORD 1148
#define IDS_PROXY_NO_SERVER 1209
#define IDS_PROXY_NO_USER 1210
#define IDS_PROXY_NO_PASSWORD 1211
// ---- end of the media pages block ----
// Texts of the backup project: names, descriptions, kinds and the job lists (Pentra string table).
#define IDS_PROJECT_DESCRIPTION 115
#define IDS_PROJECT_DEFAULT_NAME 138
#define IDS_JOBLIST_NEW_JOB 141
#define IDS_BACKUP_TYPE_FULL 150
#define IDS_BACKUP_TYPE_UPDATE 151
#define IDS_BACKUP_TYPE_MIRROR 152
#define IDS_NAME_BAD_CHARACTERS 159
#define IDS_NAME_EMPTY 187
#define IDS_JOBLIST_HIDDEN_ENTRY 315
#define IDS_JOBLIST_BACKUP_FOUND 350
#define IDS_JOBLIST_BACKUP_MISSING 351
#define IDS_MEDIA_FOLDER 403
#define IDS_MEDIA_REMOVABLE 404
#define IDS_MEDIA_DISC 405
#define IDS_MEDIA_OTHER 406
#define IDS_PROJECT_DEFAULT_FOLDER 590
#define IDS_JOB_NAME_TAKEN 20120
#define IDS_JOB_RENAME_FAILED 20121

// A menu and a strip of two 16 x 16 images (red, blue) for the tests of menus, bitmaps and image lists.
#define IDR_WNDTEST_MENU 29017
#define ID_WNDTEST_OPEN 29018
#define ID_WNDTEST_CLOSE 29019
#define IDB_WNDTEST_IMAGES 29020

// ---- Class library windows: page host, image button, hyperlink ----------------------------------
// The hand cursor of image buttons and hyperlinks.
#define IDC_HANDCURSOR 131
// Icons of the page host's Previous and Next buttons.
#define IDI_PAGES_PREVIOUS 378
#define IDI_PAGES_NEXT 379
// Captions of the page host's buttons.
#define IDS_PAGES_EXIT 32900
#define IDS_PAGES_NEXT 32901
#define IDS_PAGES_PREVIOUS 32902
// Control ids of the page host's buttons.
#define IDC_PAGES_NEXT 2001
#define IDC_PAGES_PREVIOUS 2002
#define IDC_PAGES_EXTRA 2003

// Test templates and pictures of the class library's window tests.
#define IDD_PAGETEST_FIRST 29100
#define IDD_PAGETEST_SECOND 29101
#define IDD_PAGETEST_THIRD 29102
#define IDC_PAGETEST_TEXT 29103
#define IDC_PAGETEST_EDIT 29104
#define IDD_BUTTONTEST 29110
#define IDC_BUTTONTEST_IMAGE 29111
#define IDC_BUTTONTEST_LINK 29112
#define IDB_BUTTONTEST_FACE 29113
// ---- end of class library windows ---------------------------------------------------------------

// Check-box tree (Pentra): the state images (none, unchecked, checked, unchecked and checked with
// checked items below, locked), 16 pixels each on the mask colour magenta.
#define IDB_CHECK_STATES 380

// The main program's icon (its main dialog: the main window's block below).
#define IDI_VAULTRA 128

// The first-run layout dialog: the radio group of the layout choice (normal wizard, easy layout),
// and the text describing the choice.
#define IDD_LAYOUT 275
#define IDC_LAYOUT_NORMAL 1135
#define IDC_LAYOUT_EASY 1056
#define IDC_LAYOUT_TEXT 1019
#define IDS_LAYOUT_NORMAL 316
#define IDS_LAYOUT_EASY 317

// ---- Program-definition compiler (Tonvel) ----
#define IDD_SCRIVO_ABOUT 100
#define IDD_SCRIVO_DIALOG 102
#define IDI_SCRIVO 128
#define IDS_SCRIVO_ABOUT 101
#define IDS_SCRIVO_NO_XML_FILE 102
// The message of code n (0-34) is string IDS_SCRIVO_MESSAGE_FIRST + n.
#define IDS_SCRIVO_MESSAGE_FIRST 103
// Controls of the main dialog; the Help button has id 3.
#define IDC_SCRIVO_XML_PATH 1000
#define IDC_SCRIVO_OPEN 1001
#define IDC_SCRIVO_COMPILE 1002
#define IDC_SCRIVO_RESULT 1004
#define IDC_SCRIVO_OUTPUT_PATH 1005
#define IDC_SCRIVO_RENAME 1006
#define IDC_SCRIVO_HELP 3
// The About entry of the system menu (system commands 16 to 31 open the About box).
#define IDM_SCRIVO_ABOUT 0x0010
// ---- end of the program-definition compiler ----

// ---- Controls: check list, caption panels, balloon tips, small dialogs ----
// The check list's state images (drawn as the check-box tree's: none, unchecked, checked, the two
// forms with checked items below, locked), 16 pixels each on the mask colour magenta.
#define IDB_CHECKLIST_STATES 145
// The icon of caption panel buttons and balloon tips.
#define IDI_PANEL_BUTTON 130
// The modeless progress note: a bold text and Cancel.
#define IDD_PROGRESS_NOTE 267
#define IDC_PROGRESS_NOTE_TEXT 1137
// The web link dialog: a text, the button that opens the address, OK and Cancel.
#define IDD_WEB_LINK 274
#define IDC_WEB_LINK_OPEN 1091
// ---- end of controls ----

// ---- Registry items: the registry and Windows settings items, the restore of registry files ----
// Posted to the backup log window when the registry item starts, and the caption of its files.
#define IDS_REGISTRY_BACKUP_START 428
#define IDS_REGISTRY_FILE_CAPTION 447
// Captions of the Windows settings groups on their restore page.
#define IDS_WS_WALLPAPER 436
#define IDS_WS_APPEARANCE 437
#define IDS_WS_INTERNATIONAL 438
#define IDS_WS_KEYBOARD 439
#define IDS_WS_MOUSE_PREFS 440
#define IDS_WS_MOUSE_CURSORS 441
#define IDS_WS_DIALUP 442
#define IDS_WS_POWER 443
#define IDS_WS_CONSOLE 444
#define IDS_WS_MULTIMEDIA 445
#define IDS_WS_ADVANCED 446
// Outlook Express is running: found by its window class, or only by its title.
#define IDS_OE_RUNNING_CLOSE 216
#define IDS_OE_RUNNING_CLOSE_ADVISED 326
// ---- end of the registry items' block ----

// ---- Transfer: the FTP transfer and HTTP download dialogs, the update check ----
#define IDD_FTP_TRANSFER 1165
#define IDD_HTTP_DOWNLOAD 1159
#define IDC_TRANSFER_FILE 1160
#define IDC_TRANSFER_TIME 1161
#define IDC_TRANSFER_RATE 1162
#define IDC_TRANSFER_ANIMATE 1163
#define IDC_TRANSFER_STATUS 1164
#define IDC_TRANSFER_PROGRESS 222
// The looping clip of both dialogs.
#define IDR_TRANSFER_AVI 271
// FTP transfer dialog.
#define IDS_FTP_UPLOAD_TITLE 1199
#define IDS_FTP_OVERWRITE 1195
#define IDS_FTP_LOCAL_CREATE_FAILED 1196
#define IDS_FTP_LOCAL_OPEN_FAILED 1198
#define IDS_FTP_LOCAL_FILE_ERROR 1204
#define IDS_FTP_FILE_LINE_DOWNLOAD 1166
#define IDS_FTP_FILE_LINE_UPLOAD 1173
#define IDS_FTP_STATUS_CONNECTED_TO 1167
#define IDS_FTP_STATUS_RESOLVING 1168
#define IDS_FTP_STATUS_RESOLVED 1169
#define IDS_FTP_STATUS_CONNECTING 1170
#define IDS_FTP_STATUS_CONNECTED 1172
#define IDS_FTP_STATUS_DOWNLOADING 1179
#define IDS_FTP_STATUS_UPLOADING 1185
#define IDS_FTP_STATUS_CREATING_FOLDER 1205
#define IDS_FTP_STATUS_FOLDER_FAILED 1206
#define IDS_FTP_CANCELLING 1197
#define IDS_FTP_TITLE_PERCENT 1178
#define IDS_FTP_BYTES 1184
#define IDS_FTP_KILOBYTES 1186
#define IDS_FTP_MEGABYTES 1189
#define IDS_FTP_SIZE_OF 1180
#define IDS_FTP_SECONDS 1181
#define IDS_FTP_MINUTES 1182
#define IDS_FTP_MINUTES_SECONDS 1183
#define IDS_FTP_TIME_LINE 1192
#define IDS_FTP_RATE_SLOW 1193
#define IDS_FTP_RATE_FAST 1194
#define IDS_FTP_OPEN_FAILED 1174
#define IDS_FTP_CONNECT_FAILED 1175
#define IDS_FTP_REMOTE_OPEN_FAILED 1171
#define IDS_FTP_READ_FAILED 1177
#define IDS_FTP_WRITE_FAILED 1188
#define IDS_FTP_NO_RESUME 1191
#define IDS_FTP_REST_FAILED 1201
#define IDS_FTP_REST_REFUSED 1203
#define IDS_FTP_WRONG_PASSWORD 1207
// HTTP download dialog.
#define IDS_HTTP_FILE_LINE 310
#define IDS_HTTP_LOCAL_CREATE_FAILED 1156
#define IDS_HTTP_STATUS_RESOLVING 1132
#define IDS_HTTP_STATUS_RESOLVED 1133
#define IDS_HTTP_STATUS_CONNECTING 1134
#define IDS_HTTP_STATUS_CONNECTED 1158
#define IDS_HTTP_STATUS_REDIRECTED 1135
#define IDS_HTTP_STATUS_ACCEPTED 1136
#define IDS_HTTP_STATUS_RECEIVING 1144
#define IDS_HTTP_CANCELLING 1157
#define IDS_HTTP_TITLE_PERCENT 1143
#define IDS_HTTP_BYTES 1149
#define IDS_HTTP_KILOBYTES 1150
#define IDS_HTTP_MEGABYTES 1151
#define IDS_HTTP_SIZE_OF 1145
#define IDS_HTTP_SECONDS 1146
#define IDS_HTTP_MINUTES 1147
#define IDS_HTTP_MINUTES_SECONDS 1148
#define IDS_HTTP_TIME_LINE 1152
#define IDS_HTTP_RATE_SLOW 1153
#define IDS_HTTP_RATE_FAST 1154
#define IDS_HTTP_OPEN_FAILED 1138
#define IDS_HTTP_CONNECT_FAILED 1139
#define IDS_HTTP_STATUS_UNREADABLE 1140
#define IDS_HTTP_STATUS_FAILED 1141
#define IDS_HTTP_READ_FAILED 1142
// Update check: nothing new was found or installed / new program definitions were installed.
#define IDS_UPDATE_NOTHING_NEW 309
#define IDS_UPDATE_DEFINITIONS_INSTALLED 489
// ---- end of the transfer block ----

// ---- Media and scheduling: taking a backup out of a self-extracting program ----
#define IDD_QOX_EXTRACT 1212
#define IDC_QOX_PROGRESS 222
#define IDC_QOX_BROWSE 1077
#define IDC_QOX_EXTRACT 1213
#define IDC_QOX_EXE_PATH 1214
#define IDC_QOX_STATUS 1215
#define IDC_QOX_TARGET_PATH 1216
#define IDS_QOX_EXTRACTING 355
#define IDS_QOX_EXTRACTED 356
#define IDS_QOX_FAILED 357
#define IDS_QOX_NOT_SELF_EXTRACTOR 394
#define IDS_QOX_FILTER 597
// ---- end of the self-extractor block ----

// ---- Media and scheduling: the burn and erase dialogs ----
#define IDD_BURN 291
#define IDC_BURN_PROGRESS 1153
#define IDC_BURN_STATUS 1156
#define IDC_BURN_CACHE 1222
#define IDC_BURN_ANIMATION 1163
#define IDC_BURN_CANCEL 250
#define IDC_BURN_WRITE_AGAIN 251
#define IDR_AVI_BURNING 330
#define IDS_BURN_CLOSE 364
#define IDS_BURN_PHASE1 384
#define IDS_BURN_PHASE2 385
#define IDS_BURN_ABORTED 386
#define IDS_BURN_FINISHED 387
#define IDS_BURN_STARTED 388
#define IDS_DISC_ERASED 395
#define IDS_DISC_RELOAD 470
#define IDS_BURN_ERASING 485
#define IDS_BURN_SETUP_FAILED 486
#define IDS_BURN_START_FAILED 487
#define IDS_BURN_WRITE_AGAIN 488
#define IDS_BURN_SOURCE_MISSING 20301
#define IDS_BURN_ADD_FAILED 20302
#define IDD_ERASE_DISC 335
#define IDC_ERASE_DRIVES 1061
#define IDC_ERASE_BUSY 1137
#define IDC_ERASE_QUICK 1188
#define IDC_ERASE_FULL 1189
#define IDC_ERASE_START 1190
// Why the erase button is disabled.
#define IDC_ERASE_REASON 1191
// ---- end of the burn and erase block ----

// ---- Backup engine: the backup run (workers, temporary folders, disc steps) ----
#define IDS_REPORT_ADDING_FILES 199
#define IDS_REPORT_CANNOT_CREATE 200
#define IDS_REPORT_FOLDER_NOT_MADE 23747
#define IDS_SIZECALC_FOLDER_NOT_MADE 23748
#define IDS_REPORT_PASSWORD_REFUSED 201
#define IDS_REPORT_BACKUP_DONE 202
#define IDS_REPORT_BACKUP_FAILED 203
#define IDS_REPORT_BACKUP_STOPPED 204
#define IDS_REPORT_MEDIUM_CANCELLED 23891
#define IDS_REPORT_FILE_FAILED 205
#define IDS_INSERT_MEDIUM 263
#define IDS_DISC_TOO_SMALL 320
#define IDS_DISC_NOT_IN_DRIVE 23871
#define IDS_DISC_FULL 23872
#define IDS_DISC_HOLDS_PART 23873
#define IDS_DISC_HOLDS_EARLIER_RUN 23950
#define IDS_RECOVERY_WAITS_DISK 24100
#define IDS_RECOVERY_WAITS_FOLDER 24101
#define IDS_RECOVERY_FAILED 24102
#define IDS_RECOVERY_EARLIER_LIES 24103
#define IDS_RECOVERY_UNREADABLE 24104
#define IDS_RECOVERY_EARLIER_MAY_LIE 24105
#define IDS_RECOVERY_EARLIER_KEPT 24106
#define IDS_RECOVERY_NAME_TAKEN 24107
#define IDS_RECOVERY_NOT_REMOVED 24108
#define IDS_OPEN_AFTER_RECOVERY 24109
#define IDS_RECOVERY_NOT_PUT_BACK 24110
#define IDS_RECOVERY_NOT_PLACED 24111
// The disk in the drive has no room for the new backup beside its earlier one: that one stays there.
#define IDS_REPORT_EARLIER_LEFT_ON_DISK 24130
// A backup that went on onto other disks: the earlier one set aside on its first disk waits for that disk.
#define IDS_RECOVERY_PLACED_WAITS_DISK 24131
#define IDS_DISC_SET_SPLIT 23874
#define IDS_DISC_TOO_SMALL_FOR_PART 23895
#define IDS_DISK_FULL 23896
#define IDS_REPORT_NAME_IN_THE_WAY 23897
#define IDS_REPORT_CATALOG_TOO_LARGE 23898
#define IDS_REPORT_CATALOG_OVER_VOLUME 23899
// The destination's drive does not answer (no disk in it, or the folder it stands for is not
// there): before a run, and when it went away while a run wrote.
#define IDS_DESTINATION_UNREACHABLE 23961
#define IDS_NO_DISK_IN_DRIVE 23962
#define IDS_DESTINATION_LOST 23963
#define IDS_SIZECALC_UNREACHABLE 23964
// A question an unattended run answered itself, as its report tells it.
#define IDS_REPORT_ANSWERED 23965
// The earlier backup's file cannot be set aside for the new one: a program holds it open, the
// system refuses to change it, or another reason.
#define IDS_BACKUP_HELD_OPEN 24190
#define IDS_BACKUP_ASIDE_REFUSED 24191
#define IDS_BACKUP_NOT_SET_ASIDE 24192
#define IDS_MISSING_VOLUME 359
#define IDS_BURN_FAILED 375
#define IDS_ALL_FOLDERS_FILTER 418
#define IDS_SHORTCUT_FAILED 426
#define IDS_SHORTCUT_CREATED 427
#define IDS_COPIED_FILE_IN_USE 476
#define IDS_REPORT_FILE_UNREADABLE 582
#define IDS_SET_ZIP_PASSWORD 20140
#define IDS_PASSWORD_TOO_LONG 20141
#define IDS_REPORT_WRITE_FAILED 20142
#define IDS_REPORT_FINISH_FAILED 20143
#define IDS_NEW_LOCATION 20144
// Another run (of this or another process) writes the backup: this one changes nothing.
#define IDS_BACKUP_IN_USE 23757
// The lock of the backup cannot be made (its path and the system's reason): the run changes
// nothing.
#define IDS_BACKUP_LOCK_NOT_MADE 23758
// A volume set without its header, and one a run is writing now: the validation fails.
#define IDS_VERIFY_NO_SET_HEADER 23759
#define IDS_VERIFY_SET_IN_USE 23760
// The images of the backup items, 16 pixels each on the mask colour magenta.
#define IDB_ITEM_IMAGES 139
// ---- end of the backup run's block ----

// ---- Mail items: Eudora, Outlook Express identities and mail, MSN ----
// The root of an identity's mail folder tree.
#define IDS_OE_FOLDERS_ROOT 139
// The rows of an identity's tree: accounts, blocked senders, preferences, rules, signatures, and
// the identity's own (bold) row.
#define IDS_OE_ACCOUNTS 161
#define IDS_OE_BLOCKED_SENDERS 162
#define IDS_OE_PREFERENCES 163
#define IDS_OE_RULES 164
#define IDS_OE_SIGNATURES 166
#define IDS_OE_IDENTITY_ROOT 167
// The name of an identity the restore creates.
#define IDS_OE_NEW_IDENTITY 177
#define IDS_OE_PREPARING 234
// The Eudora tree: the data group, its twelve sub-items and the mailbox group.
#define IDS_EUDORA_DATA 267
#define IDS_EUDORA_ADDRESS_BOOK 268
#define IDS_EUDORA_SETTINGS 269
#define IDS_EUDORA_MAILBOXES 270
#define IDS_EUDORA_SIGNATURES 271
#define IDS_EUDORA_NICKNAMES 272
#define IDS_EUDORA_FILTERS 273
#define IDS_EUDORA_ATTACHMENTS 274
#define IDS_EUDORA_SPELLING 275
#define IDS_EUDORA_SERVER_STATE 276
#define IDS_EUDORA_RECIPIENTS 277
#define IDS_EUDORA_PLUGINS 278
#define IDS_EUDORA_EMBEDDED 279
#define IDS_EUDORA_HISTORY 280
// The rows of the MSN page.
#define IDS_MSN_STORE 457
#define IDS_MSN_SETTINGS 459
// ---- end of the mail items' block ----

// ---- Backup engine: a job's selection, header and report, programs and the steps after a job ----
// The categories of the items tree.
#define IDS_CATEGORY_OUTLOOK 103
#define IDS_CATEGORY_ROOT 104
#define IDS_CATEGORY_OE 113
#define IDS_CATEGORY_OE_COUNT 114
#define IDS_CATEGORY_FAVORITES 121
#define IDS_CATEGORY_WAB 123
#define IDS_CATEGORY_PROGRAMS 124
#define IDS_CATEGORY_FONTS 170
#define IDS_CATEGORY_EUDORA 264
#define IDS_CATEGORY_DESKTOP 265
#define IDS_CATEGORY_MYFILES 318
#define IDS_CATEGORY_REGISTRY 397
#define IDS_CATEGORY_IE_SETTINGS 413
#define IDS_CATEGORY_WIN_SETTINGS 414
#define IDS_CATEGORY_MSN 454
// Outlook is running before its data is gathered.
// An installed program: its version against the definition's, its report lines.
#define IDS_VERSION_SUPPORTED 300
#define IDS_VERSION_OLDER 301
#define IDS_VERSION_NEWER 302
#define IDS_PROGRAM_KEY_NOT_EXPORTED 322
#define IDS_PROGRAM_BACKUP 324
// The self-extractor step.
#define IDS_SFX_BUILT 330
#define IDS_SFX_CHECKED 331
#define IDS_SFX_BACKUP_DELETED 332
#define IDS_SFX_UNCHECKED 333
// The head of the backup report: labels of the job's values.
#define IDS_REPORT_MEDIA_KIND 402
#define IDS_REPORT_JOB_NAME 500
#define IDS_REPORT_JOB_DATE 501
#define IDS_REPORT_JOB_TIME 502
#define IDS_REPORT_JOB_DESCRIPTION 503
#define IDS_REPORT_OUTPUT_FILE 504
#define IDS_REPORT_BACKUP_TYPE 505
#define IDS_REPORT_ONE_FILE 506
#define IDS_REPORT_VOLUME_SET 507
#define IDS_REPORT_STORAGE 508
#define IDS_REPORT_SIZE 509
#define IDS_REPORT_ZIP_PASSWORD 510
#define IDS_REPORT_BLOWFISH 511
#define IDS_REPORT_NO_PROTECTION 512
#define IDS_REPORT_PROTECTION 513
#define IDS_REPORT_FREE_SPACE 514
#define IDS_REPORT_DISC_FOLDER 515
// The gathering of each category: its heading, then its count and size lines.
#define IDS_GATHER_OUTLOOK 516
#define IDS_GATHER_OUTLOOK_COUNT 517
#define IDS_GATHER_OUTLOOK_SIZE 518
#define IDS_GATHER_IDENTITY 519
#define IDS_GATHER_IDENTITY_NAME 520
#define IDS_GATHER_IDENTITY_COUNT 521
#define IDS_GATHER_IDENTITY_SIZE 522
#define IDS_GATHER_FAVORITES 523
#define IDS_GATHER_FAVORITES_COUNT 524
#define IDS_GATHER_FAVORITES_SIZE 525
#define IDS_GATHER_WAB 526
#define IDS_GATHER_WAB_SIZE 527
#define IDS_GATHER_PROGRAMS 528
#define IDS_GATHER_FONTS 529
#define IDS_GATHER_FONTS_COUNT 530
#define IDS_GATHER_FONTS_SIZE 531
#define IDS_GATHER_EUDORA 532
#define IDS_GATHER_EUDORA_COUNT 533
#define IDS_GATHER_EUDORA_SIZE 534
#define IDS_GATHER_DESKTOP 535
#define IDS_GATHER_DESKTOP_COUNT 536
#define IDS_GATHER_DESKTOP_SIZE 537
#define IDS_GATHER_REGISTRY 538
#define IDS_GATHER_REGISTRY_COUNT 539
#define IDS_GATHER_REGISTRY_SIZE 540
#define IDS_GATHER_IE_SETTINGS 541
#define IDS_GATHER_IE_SETTINGS_COUNT 542
#define IDS_GATHER_IE_SETTINGS_SIZE 543
#define IDS_GATHER_WIN_SETTINGS 544
#define IDS_GATHER_WIN_SETTINGS_COUNT 545
#define IDS_GATHER_WIN_SETTINGS_SIZE 546
#define IDS_GATHER_MSN 547
#define IDS_GATHER_MSN_COUNT 548
#define IDS_GATHER_MSN_SIZE 549
#define IDS_GATHER_MYFILES 550
#define IDS_GATHER_PROGRAMS_COUNT 551
#define IDS_GATHER_PROGRAMS_SIZE 552
// The upload's report lines.
#define IDS_UPLOAD_LOCAL_FILE 555
#define IDS_UPLOAD_SERVER 556
#define IDS_UPLOAD_FOLDER 557
#define IDS_UPLOAD_PROXY 558
#define IDS_UPLOAD_PROXY_USER 559
// The small window shown while the notification mail goes out.
#define IDD_SENDING_MAIL 297
#define IDC_SENDING_MAIL_TEXT 1001
// What the steps refuse, and why.
#define IDS_SFX_NOT_STARTED 20270
#define IDS_SFX_VOLUME_SET 20271
#define IDS_SFX_SPLIT_BACKUP 20272
#define IDS_UPLOAD_VOLUME_SET 20273
#define IDS_HEADER_WRITE_FAILED 20274
#define IDS_PROGRAM_UNSAFE_REMOVAL 20275
#define IDS_PROGRAM_UNSAFE_ENTRY 20276
#define IDS_PROGRAM_FOLDER_REFUSED 20277
#define IDS_PROGRAM_NOT_RESTORED 20278
// ---- end of the selection, report, programs and post-job block ----
// ---- Backup engine: updating, validating and restoring a backup ----
#define IDS_STOP_CAPTION 129
#define IDS_CANNOT_DELETE_FILE 147
#define IDS_RESTORE_OUTLOOK 156
#define IDS_RESTORE_WAB 157
#define IDS_RESTORE_MY_FILES 158
#define IDS_RESTORE_FONTS 173
#define IDS_RESTORE_FAVORITES 174
#define IDS_VERIFY_FAILED_ENTRY 190
#define IDS_VERIFY_ENTRY_COUNT 191
#define IDS_VERIFY_START 192
#define IDS_VERIFY_NOT_POSSIBLE 193
#define IDS_VERIFY_PART 194
#define IDS_VERIFY_PASSED 195
#define IDS_VERIFY_FAILED 196
#define IDS_UPDATE_DELETING 206
#define IDS_UPDATE_ADDED 207
#define IDS_UPDATE_UPDATED 208
#define IDS_UPDATE_DELETED 209
#define IDS_UPDATE_UNCHANGED 210
#define IDS_OUTLOOK_RUNNING 218
#define IDS_WRONG_PASSWORD 220
#define IDS_PREPARE_OUTLOOK 233
#define IDS_PREPARE_WAB 235
#define IDS_PREPARE_FONTS 236
#define IDS_PREPARE_FAVORITES 237
#define IDS_RESTORE_IDENTITY 238
#define IDS_RESTORE_DONE 239
#define IDS_RESTORE_VOLUME_FAILED 240
#define IDS_RESTORE_RENAMING 241
#define IDS_PREPARE_EUDORA 288
#define IDS_RESTORE_EUDORA 289
#define IDS_PREPARE_DESKTOP 290
#define IDS_RESTORE_DESKTOP 292
#define IDS_RESTORE_PROGRAMS 294
#define IDS_PREPARE_PROGRAMS 295
#define IDS_RESTORE_PROGRAM 296
#define IDS_RESTORE_PROGRAM_LINKS 297
#define IDS_VOLUME_FILE_MISSING 321
#define IDS_OUTLOOK_STILL_RUNNING 328
#define IDS_CATALOG_UNREADABLE 358
#define IDS_MISSING_DISC 360
#define IDS_RESTORE_FILE_FAILED 374
#define IDS_VERIFY_TOTAL_SIZE 380
#define IDS_VOLUME_NOT_FOUND 381
#define IDS_CATALOG_RETRY 383
#define IDS_PREPARE_REGISTRY 448
#define IDS_RESTORE_REGISTRY 449
#define IDS_PREPARE_IE_SETTINGS 450
#define IDS_RESTORE_IE_SETTINGS 451
#define IDS_RESTORE_WIN_SETTINGS 452
#define IDS_PREPARE_WIN_SETTINGS 453
#define IDS_RESTORE_MSN 465
#define IDS_PREPARE_MSN 466
#define IDS_MISSING_LAST_PART 498
#define IDS_RESTORE_TARGET 553
#define IDS_RESTORE_RENAMED 554
#define IDS_ENTER_PASSWORD 20160
#define IDS_UPDATE_PROTECTION_REFUSED 20162
#define IDS_RESTORE_NOT_IN_BACKUP 20163
#define IDS_RESTORE_FAILED_COUNT 20164
#define IDS_RESTORE_FAILED 20165
#define IDS_RESTORE_RENAME_FAILED 20166
#define IDS_UPDATE_MEDIA_REFUSED 20167
#define IDS_UPDATE_NO_ROOM 20168
#define IDS_SET_NO_ROOM 20180
#define IDS_PART_OF_OTHER_RUN 20181
// The modeless wait dialog shown while a backup is opened for restore, and its text.
#define IDD_RESTORE_WAIT 374
#define IDC_RESTORE_WAIT_TEXT 1002
// ---- end of the update, validation and restore block ----

// ---- Controls: shell, folder and registry trees ----
// The shell folder tree's context menu (its first pop-up) and commands.
#define IDR_SHELL_TREE_MENU 163
#define ID_SHELL_EXPLORE 32772
#define ID_SHELL_PROPERTIES 32773
#define ID_SHELL_OPEN 32774
#define ID_SHELL_FOLDER_LIST 32798
#define ID_SHELL_OPEN_SELECTION 32811
#define ID_SHELL_SAVE_SELECTION 32812
// The registry key tree's images, 16 pixels each on the mask colour magenta: a closed key, an
// open key, a text value, a binary value, the computer.
#define IDB_REGISTRY_TREE 339
// ---- end of the shell, folder and registry trees ----

// ---- Backup items: Outlook, Address Book, Favorites, Desktop, Fonts, Internet Explorer ----
// The rows of the Outlook tree.
#define IDS_OUTLOOK_ROOT 103
#define IDS_OUTLOOK_PERSONAL 106
#define IDS_OUTLOOK_SETTING_FILES 107
#define IDS_OUTLOOK_SIGNATURES 108
#define IDS_OUTLOOK_STATIONERY 109
#define IDS_OUTLOOK_FORMS 112
#define IDS_OUTLOOK_SETTINGS_ROOT 211
#define IDS_OUTLOOK_ACCOUNTS 212
#define IDS_OUTLOOK_OPTIONS 213
#define IDS_OUTLOOK_CATEGORIES 214
#define IDS_OUTLOOK_STORES 337
// The root of the Desktop tree.
#define IDS_DESKTOP_ROOT 282
// The rows of the Internet Explorer restore page.
#define IDS_IE_SETTINGS_ROW 433
#define IDS_IE_COOKIES_ROW 434
#define IDS_IE_HISTORY_ROW 20401
// ---- end of the Outlook, Address Book, Favorites, Desktop, Fonts and Internet Explorer block ----

// ---- Small dialogs and the engine's dialogs: insert medium 358, notice 334, verify 202, exit 207,
// password 155, files that exist 204, restore options 205, schedule options 263, split size 293,
// output options 371, MSN users 365, program links 350, registry keys 338, folder tree 300, disk
// prompt 333, new location 176, file error 147 (ids above), mail folder properties 1222, About 100
// (fragment resources/SmallDialogs.rc) ----
#define IDD_INSERT_MEDIA 358
#define IDC_INSERT_MEDIA_TEXT 1185
#define IDC_INSERT_MEDIA_WAIT 1186
#define IDD_NOTICE_CHECK 334
#define IDC_NOTICE_TEXT 1185
#define IDC_NOTICE_DONT_SHOW 1187
#define IDD_VERIFY_ASK 202
#define IDC_VERIFY_DONT_ASK 1101
#define IDD_EXIT 207
#define IDC_EXIT_DONT_ASK 1101
#define IDD_PASSWORD 155
#define IDC_PASSWORD_EDIT 1050
#define IDC_PASSWORD_TEXT 1185
#define IDD_FILE_EXISTS 204
#define IDC_FILE_EXISTS_KEEP 1055
#define IDC_FILE_EXISTS_OLDER 1056
#define IDC_FILE_EXISTS_ALWAYS 1057
#define IDD_RESTORE_OPTIONS 205
#define IDD_SCHEDULE_OPTIONS 263
#define IDC_SCHEDULE_BATTERIES 264
#define IDC_SCHEDULE_SHOW_LOG 1007
#define IDC_SCHEDULE_VALIDATE 265
#define IDC_SCHEDULE_WAKE 266
#define IDC_SCHEDULE_END_PROGRAM 267
#define IDD_SPLIT_SIZE 293
#define IDC_SPLIT_SIZE 1161
#define IDS_SPLIT_SIZE_RANGE 136
#define IDS_FOLDER_CANNOT_BE_MADE 23746
#define IDD_OUTPUT_OPTIONS 371
#define IDC_OUTPUT_DATE_FORMAT 1150
#define IDC_OUTPUT_DAYS 1054
#define IDC_OUTPUT_KEEP 1219
#define IDC_OUTPUT_KEEP_SPIN 1217
#define IDC_OUTPUT_DAYS_SPIN 1218
#define IDC_OUTPUT_PURGE_OFF 1055
#define IDC_OUTPUT_PURGE_KEEP 1056
#define IDC_OUTPUT_PURGE_AGE 1057
#define IDC_OUTPUT_DATE_STAMP 1221
#define IDC_OUTPUT_FORMAT_LABEL 1126
#define IDC_OUTPUT_PURGE_GROUP 1227
#define IDD_MSN_USERS 365
#define IDC_MSN_USERS 1205
#define IDD_LINKS 350
#define IDC_LINKS_NAME 1054
#define IDC_LINKS_AUTHOR 1055
#define IDC_LINKS_NOTES 1041
#define IDC_LINKS_MAIL 1114
#define IDC_LINKS_WEB 1113
#define IDD_REG_KEY_SELECT 338
#define IDC_REG_KEY_PLACE 1073
#define IDC_REG_KEY_TREE 1006
#define IDC_REG_KEY_ADD 6
#define IDD_TREE_SELECT 300
#define IDC_TREE_SELECT_TEXT 1096
#define IDC_TREE_SELECT_PLACE 1002
#define IDC_TREE_SELECT_TREE 33332
#define IDD_DISK_PROMPT 333
#define IDC_DISK_PROMPT_TEXT 1185
#define IDC_DISK_PROMPT_BROWSE 1044
#define IDD_NEW_LOCATION 176
#define IDC_NEW_LOCATION_FOLDER 1090
#define IDC_NEW_LOCATION_STORED 1053
#define IDC_NEW_LOCATION_DRIVE 1055
#define IDC_NEW_LOCATION_BROWSE 1077
#define IDD_MAIL_FOLDER_PROPERTIES 1222
#define IDC_MAIL_FOLDER_NAME 1228
#define IDC_MAIL_FOLDER_FILE 1227
#define IDC_MAIL_FOLDER_PATH 1229
#define IDC_MAIL_FOLDER_SIZE 1017
#define IDC_MAIL_FOLDER_MESSAGES 1230
#define IDD_ABOUT 100
#define IDC_ABOUT_VERSION 1109
#define IDC_ABOUT_MAIL 1114
#define IDC_ABOUT_WEB 1113
// The About picture (drawn at the top-left corner) and the dialog's 16-pixel images on magenta.
#define IDB_ABOUT_PICTURE 235
#define IDB_ABOUT_IMAGES 213
// The title of the folder chooser when a caller gives none.
#define IDS_BROWSE_FOLDER_TITLE 599
// The folder tree's prompt for the file sought (%1).
#define IDS_TREE_SELECT_PROMPT 21400
// ---- end of the small dialogs and the engine's dialogs ----

// ---- Backup run: files left out of a backup ----
// The report's last line after a backup that left chosen files out (%1 their number).
#define IDS_REPORT_BACKUP_LEFT_OUT 20901
// ---- end of the files-left-out block ----

// ---- Main dialog's pages: the page table and the placeholder page (Pentra) ----
// The templates of the main container's pages, by index (pages not built yet stand as placeholders).
#define IDD_PAGE_HOME 194
#define IDD_PAGE_PROJECT_SETTINGS 154
#define IDD_PAGE_MEDIA_TYPE 156
#define IDD_PAGE_PROGRAMS 132
#define IDD_PAGE_BACKUP_SETTINGS 135
#define IDD_PAGE_BACKUP_PROGRESS 136
#define IDD_PAGE_BACKUP_FOLDERS 142
#define IDD_PAGE_RESTORE_INFO 151
#define IDD_PAGE_RESTORE_ITEMS 152
#define IDD_PAGE_RESTORE_FOLDERS 153
#define IDD_PAGE_RESTORE_PROGRESS 175
#define IDD_PAGE_BACKUP_APPS 248
#define IDD_PAGE_RESTORE_APPS 251
#define IDD_PAGE_EASY_SETTINGS 277
// The placeholder page and its picture.
#define IDD_PAGE_EMPTY 240
#define IDB_PAGE_EMPTY 243
// The faces of the buttons that lead to the folders page (My Files) and the applications page
// (Programs), on the data selection, folders and applications pages.
#define IDB_TO_MYFILES 143
#define IDB_TO_PROGRAMS 250
// Captions of the main container's Next and Back buttons.
#define IDS_WIZARD_NEXT 572
#define IDS_WIZARD_BACK 573
// ---- end of the main dialog's pages block ----

// ---- Backup wizard: the data selection, backup settings and easy settings pages (Pentra) ----
// The backup pages of the items, which the data selection page hosts (item pages plug in there).
#define IDD_ITEM_OUTLOOK_BACKUP 133
#define IDD_ITEM_OE_BACKUP 134
#define IDD_ITEM_FAVORITES_BACKUP 148
#define IDD_ITEM_WAB_BACKUP 149
#define IDD_ITEM_FONTS 182
#define IDD_ITEM_EUDORA_BACKUP 245
#define IDD_ITEM_DESKTOP_BACKUP 247
#define IDD_ITEM_REGISTRY_BACKUP 336
#define IDD_ITEM_IE_SETTINGS_BACKUP 347
#define IDD_ITEM_WIN_SETTINGS_BACKUP 348
#define IDD_ITEM_MSN_BACKUP 366
// The data selection page: where the tree goes, the frame of the item pages, the tree, the buttons
// to the folders and applications pages, and the header picture.
#define IDC_PROGRAMS_TREE_FRAME 1002
#define IDC_PROGRAMS_PAGE_FRAME 1003
#define IDC_PROGRAMS_TREE 1006
#define IDC_PROGRAMS_TO_FOLDERS 1010
#define IDC_PROGRAMS_TO_APPS 1015
#define IDC_PROGRAMS_HINT 1004
#define IDB_PROGRAMS_HEADER 141
// Eudora is ticked while its data was not found.
#define IDS_EUDORA_NOT_FOUND 327
// The password of a protected backup: missing, or not confirmed.
#define IDS_PASSWORD_MISSING 134
#define IDS_PASSWORD_MISMATCH 135
// The security section's caption (backup and easy settings).
#define IDS_SETTINGS_SECURITY_CAPTION 137
// The easy settings page: name, description, destination, protection; its sections' frames,
// help buttons, header picture, caption and tips.
#define IDC_EASY_NAME 1031
#define IDC_EASY_DESCRIPTION 1043
#define IDC_EASY_FOLDER 1042
#define IDC_EASY_BROWSE 1077
#define IDC_EASY_PASSWORD 1015
#define IDC_EASY_CONFIRMATION 1018
#define IDC_EASY_PROTECT 1014
#define IDC_EASY_NAME_FRAME 1038
#define IDC_EASY_SECURITY_FRAME 1039
#define IDC_EASY_NAME_HELP 1040
#define IDC_EASY_SECURITY_HELP 1047
#define IDB_EASY_HEADER 281
#define IDS_EASY_NAME_CAPTION 323
#define IDS_EASY_NAME_TIP 23501
#define IDS_EASY_FOLDER_TIP 23502
// The backup settings page: backup type (full and the two updates), storage (a set of volumes, one
// archive file) with compression, protection (none, archive password, Blowfish) with the password,
// the mail after the job (always, on an error) in its group, the test after the backup, the
// preferences button; the sections' frames, help buttons, labels, captions and header picture.
#define IDC_SETTINGS_FULL 1055
#define IDC_SETTINGS_UPDATE_OPTION1 1056
#define IDC_SETTINGS_UPDATE_OPTION2 1060
#define IDC_SETTINGS_VOLUME_SET 1165
#define IDC_SETTINGS_ONE_FILE 1010
#define IDC_SETTINGS_COMPRESSION 1011
#define IDC_SETTINGS_NO_PROTECTION 1175
#define IDC_SETTINGS_ARCHIVE_PASSWORD 1012
#define IDC_SETTINGS_BLOWFISH 1013
#define IDC_SETTINGS_PASSWORD 1015
#define IDC_SETTINGS_CONFIRMATION 1018
#define IDC_SETTINGS_MAIL 1174
#define IDC_SETTINGS_MAIL_ALWAYS 1181
#define IDC_SETTINGS_MAIL_ON_ERROR 1014
#define IDC_SETTINGS_MAIL_GROUP 1212
#define IDC_SETTINGS_VALIDATE 1172
#define IDC_SETTINGS_PREFERENCES 1173
#define IDC_SETTINGS_TYPE_FRAME 1038
#define IDC_SETTINGS_SECURITY_FRAME 1039
#define IDC_SETTINGS_COMPRESSION_FRAME 1126
#define IDC_SETTINGS_ADVANCED_FRAME 1043
#define IDC_SETTINGS_TYPE_HELP 1040
#define IDC_SETTINGS_SECURITY_HELP 1041
#define IDC_SETTINGS_COMPRESSION_HELP 1042
#define IDC_SETTINGS_ADVANCED_HELP 1044
#define IDC_SETTINGS_STORAGE_TEXT 1108
#define IDC_SETTINGS_COMPRESSION_LABEL 1191
#define IDC_SETTINGS_PASSWORD_LABEL 1192
#define IDC_SETTINGS_CONFIRMATION_LABEL 1193
#define IDS_SETTINGS_TYPE_CAPTION 132
#define IDS_SETTINGS_ADVANCED_CAPTION 362
#define IDS_SETTINGS_COMPRESSION_CAPTION 363
#define IDB_SETTINGS_HEADER 192
// ---- end of the backup wizard's data selection and settings block ----


// ---- Backup wizard's folders and applications pages: the backup folders page 142 with its menu
// 354, the applications page 248 with its nested pages 259 and 260 (Pentra), and their help panes
// "data_folders" and "data_app1" (Helvar) ----
#define IDD_PAGE_APP_LIST 259
#define IDD_PAGE_APP_DETAILS 260
// The header pictures of the two pages, and the face of the button that leads back to the data
// selection page (the faces of the buttons to these pages are the main dialog block's).
#define IDB_FOLDERS_HEADER 140
#define IDB_APPS_HEADER 249
#define IDB_TO_DATA 144
// Buttons the three data pages share: to the data selection, folders and applications pages.
#define IDC_PAGE_TO_FOLDERS 1010
#define IDC_PAGE_TO_DATA 1011
#define IDC_PAGE_TO_APPS 1015
// The folders page.
#define IDC_MYFILES_UNSELECT 1000
#define IDC_MYFILES_SELECT 1001
#define IDC_MYFILES_TREE_PLACE 1002
#define IDC_MYFILES_LIST_PLACE 1007
#define IDC_MYFILES_TREE 1012
#define IDC_MYFILES_LIST 1013
#define IDC_MYFILES_HELP 1040
#define IDC_MYFILES_FOLDER_LISTS 1071
#define IDS_MYFILES_COLUMN_NAME 154
#define IDS_MYFILES_COLUMN_SIZE 155
// Its context menu on a file or folder of the list: the first sub-menu, the open-file entry at
// position 3, then the two sub-menus the folder lists fill (ids from 5500 and from 6000, at most
// 400 folders each).
#define IDR_MYFILES_MENU 354
#define ID_MYFILES_EXPLORE 32772
#define ID_MYFILES_OPEN_FOLDER 32774
#define ID_MYFILES_PROPERTIES 32806
#define ID_MYFILES_OPEN_FILE 32807
#define ID_MYFILES_INCLUDE_FIRST 5500
#define ID_MYFILES_EXCLUDE_FIRST 6000
#define MYFILES_MENU_FOLDERS_MAX 400
// The applications page.
#define IDC_BACKUPAPPS_LIST_PLACE 1003
#define IDC_BACKUPAPPS_LIST 1014
#define IDC_BACKUPAPPS_HELP 1092
#define IDC_BACKUPAPPS_WEB 1093
#define IDC_BACKUPAPPS_PAGES_PLACE 1119
#define IDC_BACKUPAPPS_HIDE 1210
#define IDS_BACKUPAPPS_COLUMN_NAME 283
#define IDS_BACKUPAPPS_COLUMN_VERSION 284
#define IDS_BACKUPAPPS_COLUMN_CATEGORY 417
#define IDS_BACKUPAPPS_COLUMN_KIND 492
// Its nested pages: the introduction and a program's details.
#define IDC_APPLIST_CAPTION 1117
#define IDC_APPLIST_HELP 1040
#define IDC_APPLIST_TEXT 1116
#define IDC_APPDETAILS_CAPTION 1117
#define IDC_APPDETAILS_HELP 1040
#define IDC_APPDETAILS_AUTHOR 1113
#define IDC_APPDETAILS_NAME 1120
#define IDC_APPDETAILS_VERSION 1121
#define IDC_APPDETAILS_STATUS_LABEL 1122
#define IDC_APPDETAILS_STATUS 1123
#define IDC_APPDETAILS_NOTE_LABEL 1124
#define IDC_APPDETAILS_NOTE 1125
#define IDC_APPDETAILS_LINKS 1199
#define IDS_APPS_CAPTION 298
#define IDS_APPS_VERSION 299
// ---- end of the folders and applications pages block ----

// ---- Preferences and folder lists: the preferences dialog (254) with its pages General (255),
// Backup (261), CD/DVD (290), Restore (264), Mail (296), Sounds (357) and Exclusions (372), the
// SMTP authentication dialog (368), the layout dialog's pictures, the folder list dialog (288)
// with its folder choice (352) and import menu (353) ----
#define IDD_PREFERENCES 254
#define IDC_PREFS_CAPTION 1038
#define IDC_PREFS_TREE_FRAME 1117
#define IDC_PREFS_PAGES_FRAME 1118
#define IDC_PREFS_TREE 1006
#define IDC_PREFS_PAGES 6
#define IDS_PREFS_CAPTION 293
#define IDS_PREFS_GENERAL 305
#define IDS_PREFS_BACKUP 306
#define IDS_PREFS_RESTORE 307
#define IDS_PREFS_DISC 339
#define IDS_PREFS_MAIL 365
#define IDS_PREFS_SOUNDS 396
#define IDS_PREFS_EXCLUSIONS 495

#define IDD_PREF_GENERAL 255
#define IDC_GENERAL_CONFIRM_EXIT 1124
#define IDC_GENERAL_FILE_TYPE 1125
#define IDC_GENERAL_UPDATE_NEVER 1134
#define IDC_GENERAL_UPDATE_WEEKLY 1137
#define IDC_GENERAL_UPDATE_MONTHLY 1138
#define IDC_GENERAL_TEMP_AUTO 1176
#define IDC_GENERAL_TEMP_OWN 1058
#define IDC_GENERAL_TEMP_FOLDER 1177
#define IDC_GENERAL_TEMP_BROWSE 1044
#define IDC_GENERAL_UPDATE_NOW 1091
#define IDC_GENERAL_LAYOUT 1136
#define IDS_GENERAL_TEMP_NOT_FULL 20940

#define IDD_PREF_BACKUP 261
#define IDC_BACKUP_COMPRESSION 1011
#define IDC_BACKUP_VERIFY_ALWAYS 1128
#define IDC_BACKUP_VERIFY_ASK 1131
#define IDC_BACKUP_VERIFY_NEVER 1132
#define IDC_BACKUP_SHOW_LOG 1129
#define IDC_BACKUP_HIDDEN_FOLDERS 1130
#define IDC_BACKUP_OE_OPEN 1167
#define IDC_BACKUP_OUTLOOK_OPEN 1168
#define IDS_BACKUP_COMPRESSION_LEVELS 20941

#define IDD_PREF_DISC 290
#define IDC_DISC_FINALIZE 1103
#define IDC_DISC_JOLIET 1151
#define IDC_DISC_CACHE_IMAGE 1102
#define IDC_DISC_BURN_PROOF 1104
#define IDC_DISC_IMPORT_SESSIONS 1105
#define IDC_DISC_IMPORT_SESSIONS_RW 1152
#define IDC_DISC_CHECK_TEMP_SIZE 1106

#define IDD_PREF_RESTORE 264
#define IDC_RESTORE_RENAME_PST 1130
#define IDC_RESTORE_RENAME_OE 1091
#define IDC_RESTORE_SAVE_WAB 1092
#define IDC_RESTORE_SHOW_LOG 1129
#define IDC_RESTORE_KEEP_EXISTING 1055
#define IDC_RESTORE_REPLACE_OLDER 1057
#define IDC_RESTORE_REPLACE_ALWAYS 1059

#define IDD_PREF_MAIL 296
#define IDC_MAIL_SERVER 1179
#define IDC_MAIL_PORT 1054
#define IDC_MAIL_SENDER 1058
#define IDC_MAIL_RECIPIENTS 1059
#define IDC_MAIL_SUBJECT 1060
#define IDC_MAIL_ENABLE 1178
#define IDC_MAIL_ATTACH 1180
#define IDC_MAIL_TEST 1092
#define IDC_MAIL_AUTH 1093
#define IDS_MAIL_NO_SERVER 366
#define IDS_MAIL_BAD_PORT 367
#define IDS_MAIL_NO_RECIPIENT 368
#define IDS_MAIL_DEFAULT_SUBJECT 370
#define IDS_MAIL_DEFAULT_SENDER 371
#define IDS_MAIL_TEST_SENT 373

#define IDD_SMTP_AUTH 368
#define IDC_SMTP_AUTH_METHOD 1214
#define IDC_SMTP_AUTH_USER 1050
#define IDC_SMTP_AUTH_PASSWORD 247
#define IDC_SMTP_AUTH_USER_LABEL 1039
#define IDC_SMTP_AUTH_PASSWORD_LABEL 1038
#define IDS_SMTP_NO_PASSWORD 1212
#define IDS_SMTP_NO_USER 1213
#define IDS_SMTP_AUTH_METHODS 20942

#define IDD_PREF_SOUNDS 357
#define IDC_SOUNDS_EVENTS 1205
#define IDC_SOUNDS_ENABLE 1206
#define IDC_SOUNDS_FILE 1017
#define IDC_SOUNDS_EVENT_PLAYS 1213
#define IDC_SOUNDS_BROWSE 1044
#define IDC_SOUNDS_PLAY 1092
#define IDS_SOUND_CONFIRM 471
#define IDS_SOUND_CHANGE_DISK 472
#define IDS_SOUND_BACKUP_DONE 473
#define IDS_SOUND_TEST_DONE 474
#define IDS_SOUND_ERROR 478
#define IDS_SOUND_FILTER 596

#define IDD_PREF_EXCLUSIONS 372
#define IDC_EXCLUSIONS_AUTO 1223
#define IDC_EXCLUSIONS_FRAME 1073
#define IDC_EXCLUSIONS_LIST 1014
#define IDS_EXCLUSIONS_PATH 496
#define IDS_EXCLUSIONS_DESCRIPTION 497

// The layout dialog's picture of each choice, drawn at the top left of its placeholder.
#define IDC_LAYOUT_PICTURE 1073
#define IDB_LAYOUT_EASY 278
#define IDB_LAYOUT_NORMAL 279

#define IDD_FOLDER_LIST 288
#define IDC_FOLDERS_LIST 1202
#define IDC_FOLDERS_SUBFOLDERS 1200
#define IDC_FOLDERS_INCLUDE 1201
#define IDC_FOLDERS_EXCLUDE 1054
#define IDC_FOLDERS_CHOICE_INCLUDE 1135
#define IDC_FOLDERS_CHOICE_EXCLUDE 1056
#define IDC_FOLDERS_ADD 1091
#define IDC_FOLDERS_REMOVE 1092
#define IDC_FOLDERS_IMPORT 1093
#define IDC_FOLDERS_EXPORT 1094
#define IDC_FOLDERS_CLEAR 1095
#define IDC_FOLDERS_HELP 1158
#define IDC_FOLDERS_EXCLUSIONS 1159
#define IDS_FOLDER_MISSING 419
#define IDS_FOLDER_DUPLICATE 420
#define IDS_FOLDER_LIST_REPLACE 421
#define IDS_FOLDER_LIST_FILTER 598
#define IDS_FOLDER_LIST_NOT_SAVED 20943
#define IDS_FOLDER_LIST_NOT_OPENED 20944
#define IDS_FOLDER_LIST_DAMAGED 20945

#define IDD_FOLDER_BROWSE 352
#define IDC_FOLDER_BROWSE_OFFERED 1203
#define IDC_FOLDER_BROWSE_PATH 1054
#define IDC_FOLDER_BROWSE_ALL 1135
#define IDC_FOLDER_BROWSE_THIS 1056
#define IDC_FOLDER_BROWSE_OTHER 1057
#define IDC_FOLDER_BROWSE_BUTTON 1044

// The import menu: its first submenu holds the file import and the submenu of saved jobs, whose
// items become commands 5200 + the job's position.
#define IDR_FOLDER_IMPORT_MENU 353
#define ID_FOLDER_IMPORT_FILE 32800
#define ID_FOLDER_IMPORT_JOB_FIRST 5200
#define ID_FOLDER_IMPORT_JOB_LAST 5400
// ---- end of the preferences and folder lists ----

// ---- Dialogs: mail viewer, identities, restored programs, test backup, size check, jobs, countdown ----
// The mail viewer: its texts, message count, list and view placeholders, print and preview.
#define IDD_MAIL_VIEW 1217
#define IDC_MAILVIEW_COUNT 1219
#define IDC_MAILVIEW_TEXT1 1221
#define IDC_MAILVIEW_LIST_PLACE 1223
#define IDC_MAILVIEW_VIEW_PLACE 1224
#define IDC_MAILVIEW_TEXT2 1225
#define IDC_MAILVIEW_TEXT3 1226
#define IDC_MAILVIEW_PRINT 1091
#define IDC_MAILVIEW_PREVIEW 1092
#define IDC_MAILVIEW_LIST 44031
#define IDC_MAILVIEW_VIEW 4094
#define IDS_MAILVIEW_COLUMN_FROM 577
#define IDS_MAILVIEW_COLUMN_SUBJECT 578
#define IDS_MAILVIEW_COLUMN_ACCOUNT 579
#define IDS_MAILVIEW_COLUMN_DATE 580
#define IDS_MAILVIEW_READ_FAILED 20731
#define IDS_MAILVIEW_PRINT_FAILED 20732
#define IDS_MAILVIEW_EXPORT_FAILED 20733
// The print preview window's page buttons.
#define IDS_PREVIEW_CAPTION 20734
#define IDS_PREVIEW_PAGE 20735
// Outlook Express identities: the choice of the target identity and the wizard of HTML pages.
#define IDD_OE_IDENTITY 189
#define IDD_OE_WIZARD 190
#define IDC_IDENTITY_LIST_PLACE 1007
#define IDC_IDENTITY_LIST 1014
#define IDC_IDENTITY_HOWTO 1091
#define IDC_OEWIZARD_PAGE 1073
#define IDS_IDENTITY_TAKEN 175
#define IDS_IDENTITY_COLUMN 20736
// The restored programs.
#define IDD_RESTORED_PROGRAMS 367
#define IDC_RESTORED_LIST_PLACE 1073
#define IDC_RESTORED_LIST 1014
#define IDS_RESTORED_COLUMN 467
#define IDS_RESTORED_REMOVE_ASK 468
#define IDS_RESTORED_REMOVED 482
#define IDS_RESTORED_REMOVE_FAILED 483
#define IDS_RESTORED_UNREADABLE 20737
// The test of a backup.
#define IDD_TEST_BACKUP 292
#define IDC_TEST_LIST_PLACE 1007
#define IDC_TEST_LIST 1014
#define IDC_TEST_CAPTION1 1038
#define IDC_TEST_CAPTION2 1039
#define IDC_TEST_ADD_FILE 1077
#define IDC_TEST_REFRESH 1078
#define IDC_TEST_STATUS 1123
#define IDC_TEST_START 1157
#define IDC_TEST_HELP 1158
#define IDC_TEST_DETAILS 1159
#define IDC_TEST_PROGRESS 222
#define IDS_TEST_COLUMN_JOB 180
#define IDS_TEST_PASSED 197
#define IDS_TEST_FAILED 198
#define IDS_TEST_COLUMN_PATH 347
#define IDS_TEST_COLUMN_STATUS 349
#define IDS_TEST_ADDED_ROW 352
#define IDS_TEST_STOP 353
#define IDS_TEST_START 354
#define IDS_TEST_STOPPED 361
#define IDS_TEST_REPORT_BACKUP 571
#define IDS_TEST_LOG_TITLE 591
#define IDS_TEST_LOG_BACKUP 592
#define IDS_TEST_TESTING 593
#define IDS_TEST_ITEM 594
#define IDS_TEST_FILE_FILTER 595
// The size check before a backup.
#define IDD_SIZE_CALC 137
#define IDC_SIZECALC_SAVE 3
#define IDC_SIZECALC_SIZE 1013
#define IDC_SIZECALC_COUNT 1014
#define IDC_SIZECALC_STATUS 1052
#define IDC_SIZECALC_FREE 1053
#define IDC_SIZECALC_TYPE 1055
#define IDC_SIZECALC_PATH 1056
#define IDS_SIZECALC_CLOSE_OUTLOOK 117
#define IDS_SIZECALC_NOTHING 140
#define IDS_SIZECALC_LOG_PREFIX 183
#define IDS_SIZECALC_READY 184
#define IDS_SIZECALC_NO_SPACE 185
#define IDS_SIZECALC_TOO_BIG 389
#define IDS_SIZECALC_FULL_NEEDED 390
#define IDS_SIZECALC_MEDIA_FULL 391
#define IDS_SIZECALC_VOLUMES_ONLY 393
#define IDS_SIZECALC_SAVED 475
#define IDS_SIZECALC_TEMP_SPACE 490
#define IDS_SIZECALC_TOO_MANY 499
#define IDS_SIZECALC_REPORT_FILES 569
#define IDS_SIZECALC_REPORT_SIZE 570
#define IDS_SIZECALC_FILES 600
#define IDS_SIZECALC_PREPARE_FAILED 20738
// The jobs manager and the job-name dialog.
#define IDD_JOBS_MANAGER 355
#define IDD_JOB_NAME 356
#define IDC_JOBS_LIST_PLACE 1073
#define IDC_JOBS_LIST 1014
#define IDC_JOBS_DELETE 1091
#define IDC_JOBS_DELETE_ALL 1092
#define IDC_JOBS_SHORTCUT 1093
#define IDC_JOBS_REPORT 1094
#define IDC_JOBS_RENAME 1095
#define IDC_JOBS_HELP 1096
#define IDC_JOB_NAME_EDIT 1204
#define IDS_JOBS_DELETE_ALL 422
#define IDS_JOBS_RENAME_FAILED 423
#define IDS_JOBS_NAME_EXISTS 424
#define IDS_JOBS_NO_REPORT 425
// The countdown before a job started from the command line.
#define IDD_COUNTDOWN 209
#define IDC_COUNTDOWN_PROGRESS 222
#define IDC_COUNTDOWN_TEXT 223
#define IDC_COUNTDOWN_START 224
#define IDS_COUNTDOWN_JOB 20739
// ---- end of the mail viewer, identities, restored programs, test, size, jobs and countdown block ----

// ---- Item pages: the backup and restore page of every item (fragments resources/ItemPages.rc and
// resources/HelvarItemPanes.rc; the pages of each item add their own controls below) ----
// Templates, backup road: the data selection page's block above names them.
// Templates, restore road (the Fonts page serves both).
#define IDD_ITEM_OUTLOOK_RESTORE 359
#define IDD_ITEM_OE_RESTORE 186
#define IDD_ITEM_FAVORITES_RESTORE 185
#define IDD_ITEM_WAB_RESTORE 184
#define IDD_ITEM_EUDORA_RESTORE 252
#define IDD_ITEM_DESKTOP_RESTORE 253
#define IDD_ITEM_REGISTRY_RESTORE 360
#define IDD_ITEM_IE_SETTINGS_RESTORE 361
#define IDD_ITEM_WIN_SETTINGS_RESTORE 362
#define IDD_ITEM_MSN_RESTORE 363
// Caption strings of the pages.
#define IDS_ITEM_CAPTION_OUTLOOK 160
#define IDS_ITEM_CAPTION_WAB 168
#define IDS_ITEM_CAPTION_FAVORITES 169
#define IDS_ITEM_CAPTION_FONTS 172
#define IDS_ITEM_CAPTION_EUDORA 266
#define IDS_ITEM_CAPTION_DESKTOP_RESTORE 281
#define IDS_ITEM_CAPTION_DESKTOP 376
#define IDS_ITEM_CAPTION_REGISTRY 398
#define IDS_ITEM_CAPTION_WIN_SETTINGS 415
#define IDS_ITEM_CAPTION_IE_SETTINGS 416
#define IDS_ITEM_CAPTION_MSN 455
// Controls the pages share: uncheck all, check all, the tree's place and the tree made there, the
// check list made over its place, the help tip button (the caption's icon button), the location
// choice with its browse button and folder, the group frame and the message under it.
#define IDC_ITEM_UNCHECK_ALL 1000
#define IDC_ITEM_CHECK_ALL 1001
#define IDC_ITEM_TREE_FRAME 1002
#define IDC_ITEM_TREE 1006
#define IDC_ITEM_LIST 1014
#define IDC_ITEM_LIST_FRAME 1073
#define IDC_ITEM_HELP 1040
#define IDC_ITEM_LOCATION_ORIGINAL 1055
#define IDC_ITEM_LOCATION_OTHER 1056
#define IDC_ITEM_BROWSE 1077
#define IDC_ITEM_FOLDER 1078
#define IDC_ITEM_GROUP 1138
#define IDC_ITEM_MESSAGE 1116
// The Desktop backup page's choice to leave the shortcuts out.
#define IDC_DESKTOP_NO_SHORTCUTS 1115
// Eudora: the backup page's text, tree caption, inbox button with its text, help button and
// not-found notice; the restore page's not-found notice; the texts of the restore choices.
#define IDC_EUDORA_TEXT 1038
#define IDC_EUDORA_TREE_LABEL 1039
#define IDC_EUDORA_INBOX_LABEL 1126
#define IDC_EUDORA_INBOX 1091
#define IDC_EUDORA_HELP 1062
#define IDC_EUDORA_NOT_FOUND 1040
#define IDC_EUDORA_RESTORE_NOT_FOUND 1041
#define IDS_EUDORA_RESTORE_TICKED 286
#define IDS_EUDORA_RESTORE_HIDDEN 287
// MSN: the user button and account, the sizes with their labels, the list's caption and the
// not-found notice; the restore choice (the ticked parts, or everything); the list's column and
// the texts of the restore choices.
#define IDC_MSN_USER 1207
#define IDC_MSN_ACCOUNT 1208
#define IDC_MSN_SIZE 1162
#define IDC_MSN_ESTIMATE 1163
#define IDC_MSN_SIZE_LABEL 1108
#define IDC_MSN_ESTIMATE_LABEL 1191
#define IDC_MSN_LIST_LABEL 1126
#define IDC_MSN_ACCOUNT_LABEL 1038
#define IDC_MSN_NOT_FOUND 1039
#define IDC_MSN_RESTORE_TICKED 1209
#define IDC_MSN_RESTORE_ALL 1056
#define IDS_MSN_COLUMN 456
#define IDS_MSN_RESTORE_TICKED 463
#define IDS_MSN_RESTORE_ALL 464
// Favorites: the count and size texts, the button that opens the folder, the text above them;
// the waiting notice and the word after the size (the count's words are the backup progress
// page's, IDS_BPROG_ADDED).
#define IDC_FAVORITES_COUNT 1022
#define IDC_FAVORITES_SIZE 1023
#define IDC_FAVORITES_OPEN 1024
#define IDC_FAVORITES_TEXT 1038
#define IDS_FAVORITES_WAIT 122
#define IDS_ITEM_BYTES_WORD 601
// Fonts: the list's place, its text and the count below it; the columns and the count's word.
#define IDC_FONTS_LIST_FRAME 1007
#define IDC_FONTS_TEXT 1038
#define IDC_FONTS_COUNT 1095
#define IDS_FONTS_COLUMN_FILE 583
#define IDS_FONTS_COLUMN_SIZE 584
#define IDS_FONTS_COUNT_WORD 585
// Internet Explorer settings: the two parts to back up; the restore list's column.
#define IDC_IE_SETTINGS 1196
#define IDC_IE_COOKIES 1197
#define IDS_IE_RESTORE_COLUMN 431
// Windows settings: the eleven groups; the restore list's column.
#define IDC_WS_ADVANCED 1207
#define IDC_WS_APPEARANCE 1198
#define IDC_WS_CONSOLE 1204
#define IDC_WS_DIALUP 1202
#define IDC_WS_INTERNATIONAL 1199
#define IDC_WS_KEYBOARD 1200
#define IDC_WS_MOUSE_CURSORS 1201
#define IDC_WS_MOUSE_PREFS 1206
#define IDC_WS_MULTIMEDIA 1205
#define IDC_WS_POWER 1203
#define IDC_WS_WALLPAPER 1197
#define IDS_WS_RESTORE_COLUMN 432
// ---- end of the item pages block ----

// ---- Item pages of Outlook, Outlook Express, the registry and the Address Book (fragment
// resources/ItemPagesOffice.rc) ----
// Outlook: the profile with its label, the text over the tree, the help topic button, the
// not-found notice; the restore page's label of the PST folder.
#define IDC_OUTLOOK_PROFILE 1228
#define IDC_OUTLOOK_PROFILE_LABEL 1043
#define IDC_OUTLOOK_TEXT 1038
#define IDC_OUTLOOK_HELP_TOPIC 1091
#define IDC_OUTLOOK_NOT_FOUND 1039
#define IDC_OUTLOOK_PST_LABEL 1182
// Outlook Express: the backup page's view and folder properties buttons, the sizes with their
// labels; the restore page's target identity button, its name and label, and save mailbox; the
// save's failure.
#define IDC_OE_VIEW_MAIL 1164
#define IDC_OE_FOLDER_INFO 1165
#define IDC_OE_SAVE_MAILBOX 1165
#define IDC_OE_SIZE 1162
#define IDC_OE_ESTIMATE 1163
#define IDC_OE_SIZE_LABEL 1108
#define IDC_OE_ESTIMATE_LABEL 1191
#define IDC_OE_CHOOSE_TARGET 1097
#define IDC_OE_TARGET_NAME 1053
#define IDC_OE_TARGET_LABEL 1038
#define IDS_OE_SAVE_FAILED 20852
#define IDS_PAGE_NOT_OPENED 21530
// Registry: the text, the two scopes, add, remove and clear; the restore page's view and export;
// the lists' columns and the export's failure.
#define IDC_REG_TEXT 1038
#define IDC_REG_SCOPE_ALL 1194
#define IDC_REG_SCOPE_KEYS 1056
#define IDC_REG_ADD 1195
#define IDC_REG_REMOVE 1092
#define IDC_REG_CLEAR 1093
#define IDC_REG_VIEW 1002
#define IDC_REG_EXPORT 1003
#define IDS_REG_RESTORE_COLUMN 429
#define IDS_REG_BACKUP_COLUMN 430
#define IDS_REG_EXPORT_FAILED 20851
// Address Book: the texts, the file, open and open folder; the restore page's keep-the-old-book
// choice.
#define IDC_WAB_TEXT 1038
#define IDC_WAB_LABEL 1039
#define IDC_WAB_PATH 1025
#define IDC_WAB_OPEN 1026
#define IDC_WAB_OPEN_FOLDER 1027
#define IDC_WAB_SAVE 1096
// ---- end of the Outlook, Outlook Express, registry and Address Book pages block ----
// ---- Main window: the project settings page (154), the backup progress page (136) and the steps
// after a backup ----
// The project settings page: the job section (caption frame, help tip button), the names, the
// output options, the description, the desktop shortcut, the saved jobs section with its list (made
// over the placeholder), the jobs manager and the last report.
#define IDC_PSET_JOB_FRAME 1038
#define IDC_PSET_JOB_HELP 1040
#define IDC_PSET_JOB_NAME 1041
#define IDC_PSET_BACKUP_NAME 1031
#define IDC_PSET_NAME_FOLLOWS 1092
#define IDC_PSET_OUTPUT_OPTIONS 1091
#define IDC_PSET_DESCRIPTION 1043
#define IDC_PSET_SHORTCUT 1093
#define IDC_PSET_JOBS_FRAME 1039
#define IDC_PSET_JOBS_HELP 1047
#define IDC_PSET_LIST_PLACE 1007
#define IDC_PSET_LIST 1014
#define IDC_PSET_JOBS_MANAGER 1046
#define IDC_PSET_REPORT 1048
#define IDB_PROJECT_HEADER 172
#define IDB_NAME_LINK 178
#define IDS_PSET_JOBS_COLUMN 180
#define IDS_PSET_JOB_CAPTION 181
#define IDS_PSET_JOBS_CAPTION 182
#define IDS_PSET_TIP 493
// The backup progress page: the caption frame, the headings, the job's values, the status and
// self-extractor lines, the bar, the times and counters, the shutdown box and the buttons.
#define IDC_BPROG_CAPTION 1038
#define IDC_BPROG_LABEL1 1123
#define IDC_BPROG_LABEL2 1170
#define IDC_BPROG_LABEL3 1168
#define IDC_BPROG_LABEL4 1169
#define IDC_BPROG_JOB 1095
#define IDC_BPROG_OUTPUT 1096
#define IDC_BPROG_MODE 1097
#define IDC_BPROG_STATUS 1087
#define IDC_BPROG_SFX_TEXT 1086
#define IDC_BPROG_BAR 1005
#define IDC_BPROG_ELAPSED 1098
#define IDC_BPROG_BYTES 1099
#define IDC_BPROG_ITEM 1094
#define IDC_BPROG_ADDED 1065
#define IDC_BPROG_UPDATED 1066
#define IDC_BPROG_REMOVED 1067
#define IDC_BPROG_UNCHANGED 1068
#define IDC_BPROG_SHUTDOWN 1172
#define IDC_BPROG_STOP 1006
#define IDC_BPROG_VALIDATE 1012
#define IDC_BPROG_REPORT 1007
#define IDC_BPROG_HOME 1008
#define IDC_BPROG_EXIT 1009
#define IDB_PROGRESS_HEADER 234
#define IDS_HEADER_NOT_WRITTEN 127
#define IDS_BPROG_CAPTION 186
#define IDS_BPROG_FAILED 188
#define IDS_BPROG_DONE 189
#define IDS_BPROG_LEFT_OUT 576
#define IDS_BPROG_STORING_BLOWFISH 586
#define IDS_BPROG_STORING 587
#define IDS_BPROG_OF 588
#define IDS_BPROG_ADDED 589
// The steps after a backup: the self-extractor, the upload, a backup not verified, and the report
// line of an unattended job that had to end early.
#define IDS_SFX_BUILDING 329
#define IDS_UPLOAD_RUNNING 334
#define IDS_UPLOAD_DONE 335
#define IDS_UPLOAD_FAILED 336
#define IDS_NOT_VERIFIED 382
#define IDS_JOB_NOT_FINISHED 23601
// ---- end of the project settings and backup progress block ----

// ---- Main window: the main dialog (102) with its menu and tool bar images (179), the home page
// (194) and the summary strip (Pentra) ----
#define IDD_VAULTRA_DIALOG 102
#define IDR_MAIN_MENU 179
// Menu commands.
#define ID_MAIN_NEW_BACKUP 32775
#define ID_MAIN_RESTORE 32776
#define ID_MAIN_EXIT 32777
#define ID_MAIN_SCHEDULE 32779
#define ID_MAIN_RECOMMEND 32780
#define ID_MAIN_HELP_CONTENTS 32781
#define ID_MAIN_HELP_HOWTOBACKUP 32782
#define ID_MAIN_HELP_HOWTORESTORE 32783
#define ID_MAIN_HELP_PROFILE 32784
#define ID_MAIN_HELP_SUPPORT 32785
#define ID_MAIN_ABOUT 32789
#define ID_MAIN_PREFERENCES 32790
#define ID_MAIN_HOME_SCHEDULE_PREFS 32791
#define ID_MAIN_CHECK_UPDATE 32792
#define ID_MAIN_HELP_FAQ 32794
#define ID_MAIN_TEST_BACKUP 32795
#define ID_MAIN_ERASE_DISC 32797
#define ID_MAIN_INSTALLED_PROGRAMS 32809
#define ID_MAIN_JOBS_MANAGER 32810
#define ID_MAIN_TOUR 32813
#define ID_MAIN_HELP_COMMANDLINE 32894
#define ID_MAIN_WEB_SITE 32895
#define ID_MAIN_EXTRACT_BACKUP 32898
// The main dialog's texts: the system menu's About item, the question when closing during a job,
// and the countdown before a job the command line names.
#define IDS_MAIN_ABOUT_ITEM 101
#define IDS_MAIN_CLOSE_DURING_JOB 221
#define IDS_MAIN_COUNTDOWN 262
// The home page: its buttons (backup, restore, schedule pictures; preferences, update, tour,
// layout, test and saved-jobs icons), their tips, the empty saved-jobs menu, and its pictures.
#define IDC_HOME_BACKUP 1100
#define IDC_HOME_RESTORE 1092
#define IDC_HOME_SCHEDULE 1093
#define IDC_HOME_PREFERENCES 1094
#define IDC_HOME_UPDATE 1091
#define IDC_HOME_TEST 1096
#define IDC_HOME_LAYOUT 1097
#define IDC_HOME_TOUR 1098
#define IDC_HOME_JOBS 1099
#define IDS_HOME_TIP_PREFERENCES 343
#define IDS_HOME_TIP_BACKUP 344
#define IDS_HOME_TIP_TOUR 377
#define IDS_HOME_TIP_LAYOUT 378
#define IDS_HOME_TIP_TEST 379
#define IDS_HOME_NO_JOBS 477
#define IDS_HOME_TIP_JOBS 494
#define IDB_HOME_BACKUP_HOT 195
#define IDB_HOME_BACKUP 196
#define IDB_HOME_RESTORE_HOT 197
#define IDB_HOME_RESTORE 198
#define IDB_HOME_SCHEDULE_HOT 222
#define IDB_HOME_SCHEDULE 223
#define IDB_HOME_BOTTOM 238
#define IDB_HOME_BANNER 239
#define IDB_HOME_RIGHT 298
#define IDB_HOME_LEFT 370
// The home page's saved-jobs menu: the first job's command.
#define ID_HOME_JOB_FIRST 5200
// The summary strip: its texts and pictures (the top band, the picture behind the collapse button,
// and the button's images while expanded and while collapsed).
#define IDS_SUMMARY_TITLE 400
#define IDS_SUMMARY_JOB 401
#define IDS_SUMMARY_BACKUP_FILE 407
#define IDS_SUMMARY_REMOVABLE 408
#define IDS_SUMMARY_DISC 409
#define IDS_SUMMARY_SELECTION 410
#define IDS_SUMMARY_SIZE 411
#define IDS_SUMMARY_ITEMS 412
#define IDS_SUMMARY_NOTHING 469
#define IDB_SUMMARY_BAND 340
#define IDB_SUMMARY_COLLAPSE 344
#define IDB_SUMMARY_BUTTON_BACK 345
#define IDB_SUMMARY_EXPAND 351
// ---- end of the main window's block ----
// ---- Schedule dialog (224) and its pages: scheduled tasks (225), task name (230), account (231),
// job (232); their texts and pictures ----
#define IDD_SCHEDULE 224
#define IDD_SCHEDULE_TASKS 225
#define IDD_SCHEDULE_NAME 230
#define IDD_SCHEDULE_ACCOUNT 231
#define IDD_SCHEDULE_JOB 232
#define IDC_SCHEDULE_PAGES 1001
#define IDB_SCHEDULE_DELETE 226
#define IDB_SCHEDULE_NEW 228
#define IDB_SCHEDULE_HEADER 229
#define IDS_SCHEDULE_DELETE_ASK 243
#define IDS_SCHEDULE_DELETE_CAPTION 244
#define IDS_SCHEDULE_CREATED 260
#define IDS_SCHEDULE_NOT_CREATED 261
#define IDS_SCHEDULE_NAME_IN_USE 2244
#define IDS_SCHEDULE_WEEKDAYS 2245
#define IDS_SCHEDULE_JOBS_COLUMN 180
#define IDC_STASKS_NEW 243
#define IDC_STASKS_DELETE 244
#define IDC_STASKS_FOLDER 1110
#define IDC_STASKS_CLOSE 1009
#define IDC_SJOB_LIST_PLACE 1007
#define IDC_SJOB_LIST 1014
#define IDC_SJOB_OPTIONS 1045
#define IDC_SNAME_DAILY 245
#define IDC_SNAME_WEEKLY 1056
#define IDC_SNAME_LOGON 1060
#define IDC_SNAME_WEEKDAY 1048
#define IDC_SNAME_TIME 246
#define IDC_SNAME_NAME 1215
#define IDC_SACCOUNT_LABEL1 247
#define IDC_SACCOUNT_LABEL2 248
#define IDC_SACCOUNT_LABEL3 249
#define IDC_SACCOUNT_PASSWORD 252
#define IDC_SACCOUNT_LABEL4 253
#define IDC_SACCOUNT_CONFIRM 1018
#define IDC_SACCOUNT_NOTE 1038
#define IDC_SACCOUNT_JOB 1186
#define IDC_SACCOUNT_FINISH 251
#define IDC_SACCOUNT_CANCEL 250
// The delete button's menu of work items: the first item's command.
#define ID_SCHEDULE_TASK_FIRST 5200
// ---- end of the schedule dialog's block ----


// ---- Restore road: the restore information (151), restore items (152) and restore progress (175)
// pages ----
#define IDC_RINFO_PATH 1031
#define IDC_RINFO_OPEN 1032
#define IDC_RINFO_NAME 1033
#define IDC_RINFO_DATE 1034
#define IDC_RINFO_TIME 1035
#define IDC_RINFO_DESCRIPTION 1036
#define IDC_RINFO_FILE_FRAME 1037
#define IDC_RINFO_TIP 1040
#define IDC_RINFO_HEADER_FRAME 1099
#define IDC_RINFO_HELP 1216
#define IDB_RESTORE_INFO_HEADER 218
#define IDS_BACKUP_UNREADABLE 128
#define IDS_RINFO_HEADER_CAPTION 178
#define IDS_RINFO_FILE_CAPTION 179
#define IDC_RITEMS_TREE_PLACE 1002
#define IDC_RITEMS_PAGES_PLACE 1003
#define IDC_RITEMS_TREE 1006
#define IDC_RITEMS_TO_FOLDERS 1010
#define IDC_RITEMS_TO_APPS 1015
#define IDB_RESTORE_ITEMS_HEADER 141
#define IDB_TO_RESTORE_ITEMS 144
#define IDS_IDENTITY_NO_TARGET 176
#define IDS_DESKTOP_FOLDER_MISSING 291
#define IDS_EUDORA_ABSENT 325
#define IDC_RPROG_STOP 1006
#define IDC_RPROG_REPORT 1007
#define IDC_RPROG_HOME 1008
#define IDC_RPROG_EXIT 1009
#define IDC_RPROG_TOTAL_BAR 1083
#define IDC_RPROG_FILE_BAR 1084
#define IDC_RPROG_ITEM 1086
#define IDC_RPROG_STATUS 1087
#define IDC_RPROG_SOURCE 1088
#define IDC_RPROG_FILES 1089
#define IDC_RPROG_SIZE 1090
#define IDC_RPROG_CAPTION 1038
#define IDC_RPROG_TO_ITEMS 1011
#define IDB_RESTORE_PROGRESS_HEADER 217
#define IDS_NOTHING_TO_RESTORE 215
#define IDS_OUTLOOK_KEPT_OPEN 219
#define IDS_RPROG_CAPTION 232
#define IDS_RESTORE_NOT_DONE 242
// The restore folders page (153); its headers and the applications page's (251).
#define IDB_RESTORE_FOLDERS_HEADER 140
#define IDB_RESTORE_APPS_HEADER 249
#define IDC_RFOLD_TREE_PLACE 1002
#define IDC_RFOLD_LIST_PLACE 1007
#define IDC_RFOLD_TO_ITEMS 1011
#define IDC_RFOLD_TREE 1012
#define IDC_RFOLD_LIST 1013
#define IDC_RFOLD_TO_APPS 1015
#define IDC_RFOLD_TIP 1040
#define IDC_RFOLD_FOLDER 1042
#define IDC_RFOLD_BROWSE 1044
#define IDC_RFOLD_FILES_THERE 1045
#define IDC_RFOLD_MODE 1048
#define IDC_RFOLD_MODE_LABEL 1081
#define IDC_RFOLD_FOLDER_LABEL 1082
#define IDS_RFOLD_NAME_COLUMN 154
#define IDS_RFOLD_SIZE_COLUMN 155
#define IDS_RESTORE_FOLDER_MISSING 491
#define IDS_RFOLD_MODE_ORIGINAL 20950
#define IDS_RFOLD_MODE_BELOW 20951
#define IDS_RFOLD_MODE_INTO 20952
// The restore's line for a target it refuses to write (a device, "..", outside the chosen folder).
#define IDS_RESTORE_TARGET_REFUSED 20953
// The restore's line for a file an ended restore left unfinished that another program holds open.
#define IDS_RESTORE_FILE_OPEN 20954
// ---- end of the restore road block ----

// ---- The restore applications page (251) and its introduction (266) and details (265) pages; the
// two nested pages use the backup twins' control ids. ----
#define IDD_PAGE_RESTORE_APP_DETAILS 265
#define IDD_PAGE_RESTORE_APP_LIST 266
#define IDC_RAPPS_LIST_PLACE 1003
#define IDC_RAPPS_LIST 1014
#define IDC_RAPPS_TO_FOLDERS 1010
#define IDC_RAPPS_TO_ITEMS 1011
#define IDC_RAPPS_OWN_PLACE 1055
#define IDC_RAPPS_ELSEWHERE 1056
#define IDC_RAPPS_BROWSE 1077
#define IDC_RAPPS_FOLDER 1078
#define IDC_RAPPS_PAGES_PLACE 1119
// ---- end of the restore applications block ----

// ---- Restore program (Vaultrex): the extraction dialog, the main restore dialog and the backup
// information dialog; its own texts. Only the restore program carries these. ----
#define IDS_VAULTREX_ABOUT_MENU 101
#define IDS_VAULTREX_OPEN_FAILED 128
#define IDS_VAULTREX_TASK_RUNNING 221
#define IDD_VAULTREX_EXTRACT 375
#define IDC_VAULTREX_EXTRACT_PROGRESS 222
#define IDC_VAULTREX_EXTRACT_STATUS 1000
#define IDD_VAULTREX_DIALOG 376
#define IDC_VAULTREX_PAGES 6
#define IDD_VAULTREX_BACKUP_INFO 377
#define IDC_VAULTREX_INFO_NAME 1033
#define IDC_VAULTREX_INFO_DATE 1034
#define IDC_VAULTREX_INFO_TIME 1035
#define IDC_VAULTREX_INFO_DESCRIPTION 1036
#define IDS_VAULTREX_NO_DATA 20980
#define IDS_VAULTREX_INTERNAL_ERROR 20981
#define IDS_VAULTREX_EXTRACTED 20982
#define IDS_VAULTREX_DISK_FULL 20983
#define IDS_VAULTREX_CANNOT_WRITE 20984
#define IDS_VAULTREX_SEVERAL_PARTS 20985
#define IDS_VAULTREX_NO_TEMP_FOLDER 20986
#define IDS_VAULTREX_NO_PAGES 20987
// The contents page's button that shows the backup's description (dialog 377).
#define IDC_RITEMS_BACKUP_INFO 32899
#define IDS_RITEMS_BACKUP_INFO 20988
// The progress page's count line: the restore's item count.
#define IDS_VAULTREX_ITEM_COUNT 20989
// ---- end of the restore program's block ----
