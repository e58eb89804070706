BASE "!@WORK@/none"
TARGET "@WORK@/store"
VALID "*"
