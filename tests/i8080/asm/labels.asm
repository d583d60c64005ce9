; Labels, symbols, forward references, register numbers and data.
        ORG 100H
START:  LXI  H,TABLE        ; forward word, patched at the end
        MVI  A,COUNT        ; forward byte
        MOV  7,0            ; registers as numbers: MOV A,B
        PUSH 6              ; pair 6 is PSW here
        LXI  6,0F000H       ; and SP here

        ; a line with nothing but a comment
LOOP    DCR  A              ; a label without colon before an instruction
        JNZ  LOOP
        JMP  $+3
        MVI  B,'Z'
        CPI  -1
NEXT:                       ; a label alone
        CALL NEXT
COUNT   EQU  5
TABLE:  DB   1,2,COUNT
        DW   START,TABLE+1
        lxi  d,-2           ; lower case
        END
