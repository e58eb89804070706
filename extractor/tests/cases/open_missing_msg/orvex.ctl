BASE "msg:@WORK@/none"
TARGET "@WORK@/store"
VALID "*"
