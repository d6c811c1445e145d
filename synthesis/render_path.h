#pragma once

namespace stemning {

// Which build of the renderer's inner loop runs: the baseline for every x86-64, or the wide
// one for processors with AVX2 and FMA. Automatic picks the wide one where the processor has
// it. Both give the same bytes.
enum class RenderPath { Automatic, Baseline, Wide };

bool WideRenderPathAvailable();
// For tests and benchmarks: Baseline forces the baseline even where the wide path would run.
void ForceRenderPath(RenderPath path);
// The path the next render takes (never Automatic).
RenderPath ActiveRenderPath();

} // namespace stemning
