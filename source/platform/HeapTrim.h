#pragma once

namespace QuillonGL
{

// Hands the heap's free pages back to the system. With a software GL driver, the working memory the
// driver needs for a scene's heaviest frames comes from this heap; once freed, the heap would keep it
// resident for the rest of the show. Costs a walk over the heap, so it belongs at a cut, not in a frame.
void ReturnFreeHeapPages();

} // namespace QuillonGL
