#include "run.h"

int main() { return orvex::RunExtractor(); }
