        MVI     A,300           ; the CPU assembler refuses it on the first line
        NOP

        MVI     B,1
        MOV     A,Q
        .INCLUDE 'error_lines.inc'
        LXI     H,70000H
        END
