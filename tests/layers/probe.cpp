// One include from one layer: the layer checks build this file with the
// include roots of a chosen layer and the header named in KIV_PROBE_HEADER.
#include KIV_PROBE_HEADER
