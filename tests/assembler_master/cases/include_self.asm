 .INCLUDE 'include_self.asm'
