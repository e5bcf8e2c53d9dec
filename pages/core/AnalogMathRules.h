// The rules of the analog math and multiplexer page: the captions of the
// four value groups and the three operator priorities that stay a
// permutation of L, M and H.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

using pageranges::MathPriority;
using pageranges::PRIORITY_L;
using pageranges::PRIORITY_M;
using pageranges::PRIORITY_H;
constexpr int kMathValues = 4;
using pageranges::kMathOperators;

// The caption of value group i (0..3): "V1".."V4" for the mathematical
// instruction, "V1(S1=0;S2=0)".."V4(S1=1;S2=1)" for the multiplexer (816),
// S1 and S2 being the two bits of i.
CString MathValueCaption(int nType, int i);

// Priority n (0..2) chose nNew: the first other priority that holds nNew
// takes n's previous value, so that choosing a priority another operator
// holds swaps the two.
void ChangeMathPriority(int (&priorities)[kMathOperators], int n, int nNew);

// The priorities a block's stored ones show: a permutation of L, M and H as
// stored; anything else as H, M, L, as every door puts them.
using pageranges::ShownMathPriorities;

}  // namespace pagerules
