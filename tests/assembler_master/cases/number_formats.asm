; BCD, packed, IEEE and Radix-50 data.
 .BCD 123, -45
 .PACKED 123, +45, -12
 .DOUBLE 1.5
 .SINGLE -2
 .RADIX50 ABC
 .BCD 1.5
 .BCD X
 .DOUBLE Q
 .RADIX50 'a#'
 .END
