BASE "jam:@WORK@/none"
TARGET "@WORK@/store"
VALID "*"
