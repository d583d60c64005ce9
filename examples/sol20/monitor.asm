; A small monitor for the Sol-20, in the 2 KiB ROM at C000h.
;
; It clears the VDM-1 screen, prints a banner and a prompt, and reads command lines from the
; keyboard, echoing each key with the cursor (bit 7 of a screen byte) following. Commands:
;
;   D [addr]          dump 128 bytes as 8 lines of 16, from addr or where the last dump ended
;   E addr bb bb ...  enter bytes from addr on; each is read back, so ROM gives "?"
;   G addr            call addr; a program that ends with RET comes back to the prompt
;
; Numbers are hexadecimal, 1 to 4 digits (bytes 1 or 2); letters may be typed in either case.
; Backspace, DEL or cursor left rubs out the last character; CLEAR clears the screen.
; A line the monitor does not understand gets "?".
;
; Memory of the Sol-20 as the monitor uses it:
;   C000h-C7FFh  this program (read-only)
;   C800h-CBFFh  the board's own RAM: the monitor's variables and, at the top, its stack
;   CC00h-CFFFh  the VDM-1 display: 16 lines of 64 characters, line 0 first
;
; The screen scrolls in software (lines move up, the last line is cleared), so display memory
; always reads in screen order; the display control port keeps the top line at 0.

        .RADIX  10

; ---------------------------------------------------------------------------------------------
; Hardware

KSTAT   EQU     0FAH            ; keyboard status: bit 0 is 0 while a key waits
KDATA   EQU     0FCH            ; in: the next key; out: sounds the beep
DCTL    EQU     0FEH            ; display control: bits 7-4 are the memory line shown on top

SCREEN  EQU     0CC00H          ; first character of the display
SCRSIZ  EQU     1024            ; 16 lines of 64 characters
LINLEN  EQU     64
LASTLN  EQU     SCREEN+SCRSIZ-LINLEN ; first character of the last line
SCREND  EQU     (SCREEN+SCRSIZ) SHR 8 ; high byte of the first address past the display
CURBIT  EQU     80H             ; a screen byte with this bit shows the cursor

; Key codes of the Sol-20 keyboard (the console's keyboard sends the same ones).
CR      EQU     13              ; RETURN
BS      EQU     8               ; backspace (also what PUTCH takes to rub out a character)
UNDERL  EQU     5FH             ; DEL: the Sol-20 sends the underline character
RUBOUT  EQU     7FH
KLEFT   EQU     129             ; cursor left
KCLEAR  EQU     139             ; CLEAR

; ---------------------------------------------------------------------------------------------
; Variables, in the board's RAM

CURSOR  EQU     0C800H          ; (2) screen address of the cursor
DUMPAD  EQU     0C802H          ; (2) where the next D without an address starts
LINBUF  EQU     0C810H          ; (MAXLIN+1) the command line, ended by a zero byte
STACK   EQU     0CC00H          ; the stack grows down from the top of the board's RAM

PROMPT  EQU     5               ; length of the prompt text
MAXLIN  EQU     LINLEN-PROMPT-1 ; the longest line fits beside the prompt, cursor included

; ---------------------------------------------------------------------------------------------
; Start-up

        ORG     0C000H

START:  LXI     SP,STACK
        XRA     A
        OUT     DCTL            ; memory line 0 at the top of the screen
        LXI     H,0
        SHLD    DUMPAD
        CALL    CLS
        LXI     H,BANNER
        CALL    PRINT

; The command loop: prompt, read a line, run its command. Every command ends by jumping
; back here, which also puts the stack back in order.
MAIN:   LXI     SP,STACK
        CALL    NEWLN
        LXI     H,PRMSG
        CALL    PRINT
        CALL    GETLN
        LXI     D,LINBUF
        CALL    SKIPSP
        ORA     A
        JZ      MAIN            ; empty line
        INX     D
        CPI     'D'
        JZ      DUMP
        CPI     'E'
        JZ      ENTER
        CPI     'G'
        JZ      GO
ERROR:  CALL    NEWLN
        MVI     A,'?'
        CALL    PUTCH
        JMP     MAIN

; ---------------------------------------------------------------------------------------------
; Commands. On entry DE points just past the command letter.

; D [addr]: 8 lines of "AAAA BB BB ... BB".
DUMP:   CALL    SKIPSP
        ORA     A
        JZ      DU_GO           ; no address: go on from the last dump
        CALL    GETHEX
        JC      ERROR
        CALL    ENDLN
        JNZ     ERROR
        SHLD    DUMPAD
DU_GO:  LHLD    DUMPAD
        MVI     C,8             ; lines
DU_LIN: CALL    PHEX4
        MVI     B,16            ; bytes on a line
DU_BYT: MVI     A,' '
        CALL    PUTCH
        MOV     A,M
        CALL    PHEX2
        INX     H
        DCR     B
        JNZ     DU_BYT
        MVI     A,CR
        CALL    PUTCH
        DCR     C
        JNZ     DU_LIN
        SHLD    DUMPAD
        JMP     MAIN

; E addr bb bb ...: stores the bytes one after the other. A byte that does not read back
; (ROM, or no memory there) stops the command with "?".
ENTER:  CALL    GETHEX
        JC      ERROR
        MOV     B,H             ; BC: where the next byte goes
        MOV     C,L
EN_NXT: CALL    SKIPSP
        ORA     A
        JZ      MAIN            ; end of the line: done
        CALL    GETHEX
        JC      ERROR
        MOV     A,H
        ORA     A
        JNZ     ERROR           ; more than a byte
        MOV     A,L
        STAX    B
        LDAX    B
        CMP     L
        JNZ     ERROR           ; did not stick
        INX     B
        JMP     EN_NXT

; G addr: calls the program with MAIN as its return address.
GO:     CALL    GETHEX
        JC      ERROR
        CALL    ENDLN
        JNZ     ERROR
        LXI     D,MAIN
        PUSH    D
        PCHL

; ---------------------------------------------------------------------------------------------
; Reading the command line

; GETLN: reads a line into LINBUF, echoing it; RETURN ends it (a zero byte is stored and the
; cursor goes to the next line). Letters are stored and shown in upper case. A key that would
; make the line longer than MAXLIN sounds the beep instead. Uses A, B, C, H, L.
GETLN:  LXI     H,LINBUF
        MVI     C,0             ; characters in the line
GL_KEY: CALL    GETKEY
        CPI     CR
        JZ      GL_END
        CPI     BS
        JZ      GL_BCK
        CPI     UNDERL
        JZ      GL_BCK
        CPI     RUBOUT
        JZ      GL_BCK
        CPI     KLEFT
        JZ      GL_BCK
        CPI     KCLEAR
        JZ      GL_CLR
        CPI     ' '
        JC      GL_KEY          ; other control codes: ignored
        CPI     RUBOUT
        JNC     GL_KEY          ; the other cursor and special keys: ignored
        CPI     'a'
        JC      GL_PUT
        CPI     'z'+1
        JNC     GL_PUT
        SUI     'a'-'A'         ; small letter to capital
GL_PUT: MOV     B,A
        MOV     A,C
        CPI     MAXLIN
        JNC     GL_FUL
        MOV     A,B
        MOV     M,A
        INX     H
        INR     C
        CALL    PUTCH
        JMP     GL_KEY
GL_FUL: OUT     KDATA           ; the line is full: beep
        JMP     GL_KEY
GL_BCK: MOV     A,C
        ORA     A
        JZ      GL_KEY          ; nothing to rub out
        DCX     H
        DCR     C
        MVI     A,BS
        CALL    PUTCH
        JMP     GL_KEY
GL_CLR: CALL    CLS             ; CLEAR: a fresh screen and a fresh line
        LXI     H,PRMSG
        CALL    PRINT
        JMP     GETLN
GL_END: MVI     M,0
        MVI     A,CR
        JMP     PUTCH

; GETKEY: waits for a key and returns its code in A.
GETKEY: IN      KSTAT
        RRC                     ; bit 0 into carry: set while the keyboard buffer is empty
        JC      GETKEY
        IN      KDATA
        RET

; SKIPSP: moves DE past blanks; A is the first other character.
SKIPSP: LDAX    D
        CPI     ' '
        RNZ
        INX     D
        JMP     SKIPSP

; ENDLN: Z when only blanks are left on the line. Uses A, moves DE.
ENDLN:  CALL    SKIPSP
        ORA     A
        RET

; GETHEX: reads a hexadecimal number of 1 to 4 digits at DE (after blanks) into HL and leaves
; DE past it. Carry is set when there is no number there, it has more than 4 digits, or it is
; not followed by a blank or the end of the line. Uses A, H, L.
GETHEX: CALL    SKIPSP
        PUSH    B
        LXI     H,0
        MVI     B,0             ; digits read
GH_DIG: LDAX    D
        CALL    HEXDIG
        JC      GH_END
        DAD     H               ; HL times 16, then the new digit
        DAD     H
        DAD     H
        DAD     H
        ORA     L
        MOV     L,A
        INX     D
        INR     B
        JMP     GH_DIG
GH_END: MOV     A,B
        ORA     A
        JZ      GH_BAD          ; no digits
        CPI     5
        JNC     GH_BAD          ; too many
        LDAX    D
        ORA     A
        JZ      GH_OK           ; end of the line (ORA cleared carry)
        CPI     ' '
        JZ      GH_OK           ; a blank (CPI with an equal value clears carry)
GH_BAD: STC
GH_OK:  POP     B
        RET

; HEXDIG: the value 0-15 of the hexadecimal digit in A, carry clear; carry set when A is not
; a digit (capitals only: the line is already upper case).
HEXDIG: SUI     '0'
        RC                      ; below "0"
        CPI     10
        JC      HD_OK           ; 0-9
        SUI     'A'-'0'
        RC                      ; between "9" and "A"
        CPI     6
        JNC     HD_BAD          ; past "F"
        ADI     10
        RET                     ; 10-15; the addition cleared carry
HD_OK:  ORA     A
        RET
HD_BAD: STC
        RET

; ---------------------------------------------------------------------------------------------
; Writing to the screen

; PUTCH: shows the character in A at the cursor and moves the cursor on. CR moves it to the
; start of the next line, BS moves it one place left and blanks that place (not past the left
; edge); other codes below 20h and from 7Fh up are ignored. Past the last line the screen
; scrolls up. Every register is kept.
PUTCH:  PUSH    H
        PUSH    D
        PUSH    B
        PUSH    PSW
        MOV     B,A
        LHLD    CURSOR
        MOV     A,M             ; take the cursor off its place
        ANI     7FH
        MOV     M,A
        MOV     A,B
        CPI     CR
        JZ      PC_CR
        CPI     BS
        JZ      PC_BS
        CPI     ' '
        JC      PC_END
        CPI     RUBOUT
        JNC     PC_END
        MOV     M,A             ; a character: store it and step right
        INX     H
        MOV     A,L
        ANI     LINLEN-1
        JNZ     PC_END          ; still on the same line
        JMP     PC_NL           ; wrapped onto the next line
PC_CR:  MOV     A,L             ; start of this line, then of the next
        ANI     (-LINLEN) AND 255
        MOV     L,A
        LXI     D,LINLEN
        DAD     D
PC_NL:  MOV     A,H
        CPI     SCREND
        JC      PC_END          ; still on the screen
        CALL    SCROLL
        LXI     H,LASTLN
        JMP     PC_END
PC_BS:  MOV     A,L
        ANI     LINLEN-1
        JZ      PC_END          ; at the left edge already
        DCX     H
        MVI     M,' '
PC_END: SHLD    CURSOR          ; the cursor on its new place
        MOV     A,M
        ORI     CURBIT
        MOV     M,A
        POP     PSW
        POP     B
        POP     D
        POP     H
        RET

; SCROLL: moves lines 1-15 up one line and blanks the last line. Uses A, B, C, D, E, H, L.
SCROLL: LXI     H,SCREEN+LINLEN
        LXI     D,SCREEN
        LXI     B,SCRSIZ-LINLEN
SC_MOV: MOV     A,M
        STAX    D
        INX     H
        INX     D
        DCX     B
        MOV     A,B
        ORA     C
        JNZ     SC_MOV
        MVI     B,LINLEN        ; DE is now at the last line
        MVI     A,' '
SC_BLK: STAX    D
        INX     D
        DCR     B
        JNZ     SC_BLK
        RET

; CLS: blanks the whole screen and puts the cursor in the top left corner. Uses A, B, C, H, L.
CLS:    LXI     H,SCREEN
        LXI     B,SCRSIZ
CL_BLK: MVI     M,' '
        INX     H
        DCX     B
        MOV     A,B
        ORA     C
        JNZ     CL_BLK
        LXI     H,SCREEN
        SHLD    CURSOR
        MVI     M,' '+CURBIT
        RET

; NEWLN: moves the cursor to the start of the next line unless it is at the start of a line.
NEWLN:  LDA     CURSOR          ; low byte of the cursor address
        ANI     LINLEN-1
        RZ
        MVI     A,CR
        JMP     PUTCH

; PRINT: shows the text at HL up to its zero byte; HL is left past it. Uses A.
PRINT:  MOV     A,M
        INX     H
        ORA     A
        RZ
        CALL    PUTCH
        JMP     PRINT

; PHEX4: HL as four hexadecimal digits (uses A). PHEX2: A as two (keeps every register).
PHEX4:  MOV     A,H
        CALL    PHEX2
        MOV     A,L
PHEX2:  PUSH    PSW
        RRC
        RRC
        RRC
        RRC
        CALL    PHEXN
        POP     PSW
        PUSH    PSW
        CALL    PHEXN
        POP     PSW
        RET
; PHEXN: the low four bits of A as one digit. Uses A.
PHEXN:  ANI     0FH
        CPI     10
        JC      PN_DIG
        ADI     'A'-'0'-10
PN_DIG: ADI     '0'
        JMP     PUTCH

; ---------------------------------------------------------------------------------------------
; Texts

BANNER: DB      "VUXALON SOL-20 MONITOR",CR
        DB      "D ADDR: DUMP   E ADDR BYTES: ENTER   G ADDR: GO",CR,0
PRMSG:  DB      "MON> ",0

        END     START
