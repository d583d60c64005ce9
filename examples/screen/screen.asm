; The generic screen example for the 8080: writes a banner on the first line of a 40 x 10
; screen at F000h, then the 256 character codes, 32 to a line, from the third line on, and
; halts. The build assembles it with vuxasm into screen.bin.

SCREEN  EQU     0F000H          ; the screen's first cell
COLUMNS EQU     40              ; characters on a screen line
PERLINE EQU     32              ; codes shown on a line

        ORG     0
START:  LXI     H,BANNER        ; source
        LXI     D,SCREEN        ; destination: the first line
COPY:   MOV     A,M             ; next character
        ORA     A               ; the zero that ends the banner?
        JZ      CODES
        STAX    D
        INX     H
        INX     D
        JMP     COPY

CODES:  LXI     D,SCREEN+2*COLUMNS ; the third line
        MVI     B,0             ; the code to show
LINE:   MVI     C,PERLINE       ; codes left on this line
CELL:   MOV     A,B
        STAX    D
        INX     D
        INR     B
        DCR     C
        JNZ     CELL
        LXI     H,COLUMNS-PERLINE ; on to the start of the next line
        DAD     D
        XCHG
        MOV     A,B             ; back to code 0: all 256 shown
        ORA     A
        JNZ     LINE
        HLT

BANNER: DB      'VUXALON GENERIC SCREEN: ALL 256 CODES',0
        END     START
