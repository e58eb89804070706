BASE "@WORK@/nothing-here"
TARGET "@WORK@/store"
VALID "*"
