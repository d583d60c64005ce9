; Hello, world for the 8080: copies its greeting, up to the terminating zero, to the text
; area at 0040h and halts. The build assembles it with vuxasm into hello.bin.

TEXT    EQU     0040H           ; where the greeting goes

        ORG     0
START:  LXI     H,MSG           ; source
        LXI     D,TEXT          ; destination
LOOP:   MOV     A,M             ; next character
        ORA     A               ; the zero that ends the message?
        JZ      DONE
        STAX    D
        INX     H
        INX     D
        JMP     LOOP
DONE:   HLT

MSG:    DB      'HELLO, WORLD',0
        END     START
