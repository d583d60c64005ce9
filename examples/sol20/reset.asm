; The Sol-20 starts its processor in the monitor ROM at C000h when it is switched on or reset.
; The emulated 8080 starts at 0000h, so this jump, loaded into RAM there, takes it to C000h.

        .RADIX  10

MONITR  EQU     0C000H

        ORG     0
        JMP     MONITR

        END
