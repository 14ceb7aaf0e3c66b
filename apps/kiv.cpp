// The bar: one visit of one caller on one node.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("kiv: the bar is being built.");
  return 0;
}
