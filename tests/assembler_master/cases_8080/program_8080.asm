; A hand-written 8080 program in Intel syntax: labels with and without colons, EQU and "=",
; ORG, DB with texts and numbers, DW, DS, END, forward references and a macro. It is
; assembled with the I8080 component's assembler; program_8080.bytes holds its bytes as
; worked out by hand from the 8080 opcode chart.

        .RADIX  10              ; numbers are decimal unless suffixed
CR      EQU     13
LF      EQU     0AH
EOS     EQU     '$'             ; end of a string for BDOS function 9
BDOS    EQU     0005H
PRINTS  EQU     9               ; BDOS: print a string
CONOUT  EQU     2               ; BDOS: print a character
STKSIZE EQU     32
BUFLEN  =       16
PORT    EQU     0FEH
COUNT   EQU     TEND-TABLE      ; not known yet: resolved at the end

; PRINT TEXT: prints the string at TEXT through the BDOS.
        .MACRO  PRINT   TEXT
        LXI     D,TEXT
        MVI     C,PRINTS
        CALL    BDOS
        .ENDM

        ORG     100H
START:  LXI     SP,STACK        ; set up the stack
        PRINT   HELLO
        CALL    INIT
        LXI     H,TABLE         ; print the table in hexadecimal
        MVI     B,COUNT
NEXT    MOV     A,M
        CALL    PHEX
        MVI     A,' '
        CALL    PCHAR
        INX     H
        DCR     B
        JNZ     NEXT
        PRINT   CRLF
        CALL    SUMUP           ; A = sum of the table
        STA     RESULT
        LHLD    COUNTER
        INX     H
        SHLD    COUNTER
        CALL    SHIFTS
        CALL    MOVES
        CALL    ARITH
        CALL    STACKOPS
        CALL    BRANCHES
        LXI     H,HELLO         ; copy five characters into the buffer
        LXI     D,BUFFER
        MVI     B,5
        CALL    COPY
        LXI     H,HELLO
        CALL    STRLEN
        MOV     A,B
        CALL    DECOUT
        PRINT   BYE
DONE:   JMP     0               ; back to the system

; INIT: clears the result, the counter and the buffer.
INIT:   XRA     A
        STA     RESULT
        LXI     H,0
        SHLD    COUNTER
        LXI     H,BUFFER
        MVI     B,BUFLEN
CLEAR:  MVI     M,0
        INX     H
        DCR     B
        JNZ     CLEAR
        RET

; PHEX: prints A as two hexadecimal digits; PNIB prints the low nibble of A.
PHEX:   PUSH    PSW
        RRC
        RRC
        RRC
        RRC
        CALL    PNIB
        POP     PSW
PNIB:   ANI     0FH
        ADI     '0'
        CPI     '9'+1
        JC      PCHAR
        ADI     'A'-'9'-1
; PCHAR: prints the character in A, keeping every register pair.
PCHAR:  PUSH    B
        PUSH    D
        PUSH    H
        MOV     E,A
        MVI     C,CONOUT
        CALL    BDOS
        POP     H
        POP     D
        POP     B
        RET

; SUMUP: A = the sum of the bytes of the table.
SUMUP:  LXI     H,TABLE
        MVI     B,COUNT
        XRA     A
SLOOP   ADD     M
        INX     H
        DCR     B
        JNZ     SLOOP
        RET

; SHIFTS: the rotations and the accumulator operations.
SHIFTS: MVI     A,10010110B
        RLC
        RAL
        RAR
        RRC
        STC
        CMC
        CMA
        DAA
        RET

; MOVES: loads and moves between registers and memory.
MOVES:  MVI     B,1
        MVI     C,2
        MVI     D,3
        MVI     E,4
        MVI     H,(BUFFER SHR 8) AND 0FFH
        MVI     L,BUFFER AND 0FFH
        MOV     A,B
        MOV     M,A
        MOV     C,D
        MOV     E,H
        MOV     D,E
        MOV     A,M
        XCHG
        LDAX    D
        STAX    B
        LDAX    B
        STAX    D
        MVI     M,'*'
        MOV     B,M
        RET

; ARITH: immediate and register arithmetic, 16-bit arithmetic.
ARITH:  MVI     A,100
        ADI     27
        ACI     1
        SUI     3
        SBI     0
        ORI     80H
        XRI     0FFH
        ANI     7FH
        ADD     B
        ADC     C
        SUB     D
        SBB     E
        ANA     H
        XRA     L
        ORA     M
        CMP     A
        INR     A
        DCR     M
        LXI     B,1234H
        DAD     B
        DAD     SP
        INX     SP
        DCX     SP
        DCX     D
        RET

; STACKOPS: the stack pointer instructions.
STACKOPS: LXI   H,-2
        DAD     SP
        SPHL
        XTHL
        PUSH    B
        POP     B
        LXI     SP,STACK
        RET

; BRANCHES: ports, conditional returns, jumps and calls, restarts.
BRANCHES: IN    PORT
        OUT     PORT+1
        ORA     A
        RZ
        RNZ
        RC
        RNC
        RPE
        RPO
        RM
        RP
        JZ      $+3
        JNC     $+3
        JC      LATER
        JPO     LATER
        JPE     LATER
        JP      LATER
        JM      LATER
        CZ      PCHAR
        CNZ     PCHAR
        CC      PCHAR
        CNC     PCHAR
        CPO     PCHAR
        CPE     PCHAR
        CP      PCHAR
        CM      PCHAR
LATER:  RST     7
        RST     0
        EI
        DI
        NOP
        LXI     H,LATER
        PCHL
        HLT

; COPY: copies B bytes from (HL) to (DE).
COPY:   MOV     A,M
        STAX    D
        INX     H
        INX     D
        DCR     B
        JNZ     COPY
        RET

; STRLEN: B = the length of the string at HL (up to its "$").
STRLEN: MVI     B,0
SL1:    MOV     A,M
        CPI     EOS
        RZ
        INR     B
        INX     H
        JMP     SL1

; DECOUT: prints A (0 to 255) in decimal; DIGIT prints one digit of weight B.
DECOUT: MVI     B,100
        CALL    DIGIT
        MVI     B,10
        CALL    DIGIT
        ADI     '0'
        JMP     PCHAR
DIGIT:  MVI     C,'0'-1
DIG1:   INR     C
        SUB     B
        JNC     DIG1
        ADD     B
        PUSH    PSW
        MOV     A,C
        CALL    PCHAR
        POP     PSW
        RET

; Data.
VECTORS: DW     COPY,STRLEN,DECOUT,DIGIT+1,(DONE-START)/2
HELLO:  DB      'Hello, 8080!',CR,LF,EOS
CRLF:   DB      CR,LF,'$'
BYE     DB      'Bye',CR,LF,EOS
TABLE:  DB      1,2,3,4,5,6,7,8
        DB      0FFH,-1,'A','A'+1,10110000B,77Q,12O
TEND:
WORDS:  DW      START,DONE,TABLE,-1,1234H
        DW      FUTURE,FUTURE+2,'AB'
RESULT: DS      1
COUNTER: DS     2
BUFFER  DS      BUFLEN
        DS      STKSIZE
STACK:
FUTURE: DB      'END'
        DW      $,$+2

; A jump at the top of memory.
        ORG     0FF00H
VECTOR: JMP     START
        DW      VECTOR
        END     START
