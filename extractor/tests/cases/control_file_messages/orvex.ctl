; every message of the reader
BASE
TARGET C:\TV
VALID "abc"de
CHANNEL * "x" "y"
CHANNEL + "ort"
CHANNEL + "ORT" "Other"
MULTIPLE "open
base	"x"
divider "ort"
   
Valid ""
