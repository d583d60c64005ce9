; A formal beginning "?" gets a created local label (30000$, 30001$, ...) unless given.
 .MACRO LOOPER ?L
L: .WORD L
 .ENDM
 LOOPER
 LOOPER
 LOOPER 5
 .END
