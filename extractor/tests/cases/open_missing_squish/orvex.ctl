BASE "squish:@WORK@/none"
TARGET "@WORK@/store"
VALID "*"
