; The little CP/M a CP/M test program needs to run in vux32: a cold start that jumps to the
; program at 0100h, a warm boot (a jump to 0000h) that halts the 8080, which ends a batch
; run, and a BDOS at FE00h that collects console output (functions 2 and 9) in memory from
; F000h, where --print-memory shows it. The build assembles it with vuxasm into
; cpm_stub.hex.

OUTBUF  EQU     0F000H          ; console output collects here
BDOS    EQU     0FE00H          ; also the top of the program area (0006h)

        ORG     0
BOOT:   JMP     START           ; the first time; START turns it into a HLT
        DB      0,0             ; IOBYTE, drive
        JMP     BDOS            ; the BDOS entry; 0006h holds the top of the program area
START:  MVI     A,76H           ; HLT: from now on a warm boot ends the run
        STA     BOOT
        LXI     SP,BDOS
        LXI     H,OUTBUF
        SHLD    NEXT
        JMP     0100H

        ORG     BDOS
ENTRY:  MOV     A,C
        CPI     2
        JZ      CHAR
        CPI     9
        RNZ
        PUSH    D               ; function 9: the text at DE up to "$"
TEXT:   LDAX    D
        CPI     '$'
        JZ      DONE
        CALL    PUT
        INX     D
        JMP     TEXT
DONE:   POP     D
        RET
CHAR:   MOV     A,E             ; function 2: the character in E
PUT:    PUSH    H
        LHLD    NEXT
        MOV     M,A
        INX     H
        SHLD    NEXT
        POP     H
        RET
NEXT:   DW      OUTBUF
        END
