; .ERROR reports an error, .WARN and .WARNING a warning, with their text.
 .RADIX 10
 .ERROR 5 ; value out of range
 .WARN ; check this
 .WARNING 'quoted text'
 .END
