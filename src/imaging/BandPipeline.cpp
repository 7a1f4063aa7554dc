#include "BandPipeline.h"

#include <limits>

namespace {

// Below this size a second thread costs more than it saves.
constexpr long long minimumTwoCorePixels = 1 << 20;

} // namespace

bool WorthUsingTwoCores(int width, int height)
{
    return static_cast<long long>(width) * height >= minimumTwoCorePixels && std::thread::hardware_concurrency() >= 2;
}

TBandPipeline::TBandPipeline(int bands, int slots, std::function<void(int band)> produce)
    : bands_(bands), slots_(slots), produce_(std::move(produce)), producer_(&TBandPipeline::Produce, this)
{
}

TBandPipeline::~TBandPipeline()
{
    if (producer_.joinable())
        Stop();
}

bool TBandPipeline::WaitFor(int band) const
{
    for (int made = made_.load(); made <= band; made = made_.load())
        made_.wait(made);
    return !failed_.load();
}

void TBandPipeline::Consumed(int band)
{
    consumed_.store(band + 1);
    consumed_.notify_one();
}

void TBandPipeline::Finish()
{
    Stop();
    if (failure_)
        std::rethrow_exception(failure_);
}

// A producer waiting for room finds it, and then the flag that tells it to end.
void TBandPipeline::Stop()
{
    cancelled_.store(true);
    consumed_.store(std::numeric_limits<int>::max());
    consumed_.notify_one();
    producer_.join();
}

void TBandPipeline::Produce()
{
    for (int band = 0; band < bands_; ++band) {
        WaitForRoom(band);
        if (cancelled_.load())
            return;
        try {
            produce_(band);
        } catch (...) {
            // The flag is set after the failure is stored, so that whoever sees it may read it.
            failure_ = std::current_exception();
            failed_.store(true);
            Announce(std::numeric_limits<int>::max());
            return;
        }
        Announce(band + 1);
    }
}

void TBandPipeline::WaitForRoom(int band) const
{
    for (int consumed = consumed_.load(); consumed <= band - slots_; consumed = consumed_.load())
        consumed_.wait(consumed);
}

void TBandPipeline::Announce(int made)
{
    made_.store(made);
    made_.notify_all();
}
