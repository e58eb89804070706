#include "console.h"
#include "run.h"

int main() {
  const int code = orvex::RunExtractor();
  orvex::FlushOut();
  return code;
}
