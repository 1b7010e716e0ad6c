NAME function stored in yCalculatorN from Tue Mar  5 10:00:00 2024
COMMENT
  a plan line
END_COMMENT

MINX -1
MAXX  1
MINY -1
MAXY  1

TYPE PtsHS1
0              
DIRTY 1
-1.00000000 1.00000000
