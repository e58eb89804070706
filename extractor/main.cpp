#include "run.h"

int main(int argc, char** argv) {
  return orvex::RunExtractor({argv + 1, argv + argc});
}
