; A label without colon in front of a data directive; an assignment used in a word.
LOOP .BYTE 1,2
X EQU 5
 .WORD X*2
 .WORD LOOP
 .END
