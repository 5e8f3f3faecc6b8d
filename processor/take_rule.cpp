// Under the store lock: which take an event goes into, and how a take begins.

#include "processor/wrenfold_processor.h"

namespace Dravlin {

bool WrenfoldProcessor::applyTakeRule(RecordedEvent& event, bool mayStartTake, uint64_t block,
                                      bool mayAllocate)
{
    const Take& current = takeStore->take(0);
    const bool empty = current.startTime == 0;
    bool earlierHaveEvents = earlierBlocksHaveEvents;
    int64_t earlierLastPos = earlierBlocksLastPos;
    if (block != placingBlock)
    {
        earlierHaveEvents = !empty && !current.events.empty();
        earlierLastPos = earlierHaveEvents ? current.events.back().samplePos : 0;
    }
    // Equal positions stay in the take; only one earlier than the blocks before means the
    // host went back.
    const bool wentBack = !empty && mayStartTake && earlierHaveEvents && event.samplePos < earlierLastPos;
    const size_t borrowed = event.bytes.isBorrowed() ? event.bytes.size() : 0;
    // Without the keeper nothing would refill the reserve, and a bulk dump longer than any
    // prepared block gets one of its own anyway: there is no point waiting then.
    if (!mayAllocate && !takeStore->canGrowWithoutAllocating(empty || wentBack, borrowed)
        && storageKeeper->running() && borrowed <= TakeEvents::ByteBlock::kBytes)
    {
        takeStore->reserve().requestRefill();
        return false;
    }
    placingBlock = block;
    earlierBlocksHaveEvents = earlierHaveEvents;
    earlierBlocksLastPos = earlierLastPos;
    if (empty || wentBack)
    {
        beginTake(wentBack, event.tempo);
        earlierBlocksHaveEvents = false;
    }
    takeStore->append(takeStore->take(0), std::move(event));
    return true;
}

void WrenfoldProcessor::beginTake(bool pushOthersDown, double startTempo)
{
    if (pushOthersDown)
    {
        takeStore->pushDown();
        ++pushDownCount;
    }
    Take& take = takeStore->startTake(0);
    writePitchBendRangePreamble(take);
    // The start-of-take messages carry the tempo of the block the starting event came in,
    // also when that event had to wait for the store and this runs in a later block.
    for (auto& opening : take.events)
        opening.tempo = startTempo;
}

void WrenfoldProcessor::writePitchBendRangePreamble(Take& take)
{
    appendPreambleMessage(take, 0x65, 0x00);  // registered parameter 0,
    appendPreambleMessage(take, 0x64, 0x00);  // pitch-bend sensitivity:
    appendPreambleMessage(take, 0x06, 0x30);  // 48 semitones
    appendPreambleMessage(take, 0x26, 0x00);  // and 0 cents;
    appendPreambleMessage(take, 0x65, 0x7F);  // then the null parameter, so later data entries
    appendPreambleMessage(take, 0x64, 0x7F);  // change nothing
}

void WrenfoldProcessor::appendPreambleMessage(Take& take, uint8_t controller, uint8_t value)
{
    takeStore->append(take, RecordedEvent{{0xB0, controller, value}, 0, tempo, 0.0});
}

}  // namespace Dravlin
