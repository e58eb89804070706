BASE "jam:@WORK@/decoy"
