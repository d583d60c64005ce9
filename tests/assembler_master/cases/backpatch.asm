; Forward assignments are resolved in passes; references are patched and checked.
 .RADIX 10
 .BYTE BIG
 .WORD NOWHERE, NOWHERE
 .WORD LATER
BIG EQU 300
A EQU B+1
B EQU C+1
C EQU 5
 .BYTE A
LOOP1 EQU LOOP2
LOOP2 EQU LOOP1
 .END
