BASE "jam:@WORK@/tvguide"
TARGET "@WORK@/store"
VALID "*"
