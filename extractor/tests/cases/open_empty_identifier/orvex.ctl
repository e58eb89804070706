BASE ""
TARGET "@WORK@/store"
VALID "*"
