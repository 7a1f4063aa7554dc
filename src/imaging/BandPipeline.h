#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

// Whether reading, writing or coding a picture this large gains from a second thread here.
bool WorthUsingTwoCores(int width, int height);

// Two stages of work over a picture's bands, one on each core: a producer on its own thread
// makes bands 0, 1, 2... into a ring of slots (band b into slot b % slots) while the calling
// thread consumes them in order. The producer runs ahead by at most the ring's size and reuses a
// slot only once its band is consumed, so the ring stays small and warm in the cache.
class TBandPipeline {
public:
    // produce(band) fills the band's slot; an exception it throws stops the producer and is
    // rethrown by Finish.
    TBandPipeline(int bands, int slots, std::function<void(int band)> produce);
    ~TBandPipeline();

    TBandPipeline(const TBandPipeline &) = delete;
    TBandPipeline &operator=(const TBandPipeline &) = delete;

    // Waits until the band is made; false when the producer failed instead.
    bool WaitFor(int band) const;
    // The calling thread is done with the band, whose slot may be reused.
    void Consumed(int band);
    // Stops the producer, waits for it and rethrows its failure, if any.
    void Finish();

private:
    void Produce();
    void Stop();
    void WaitForRoom(int band) const;
    void Announce(int made);

    const int bands_;
    const int slots_;
    const std::function<void(int)> produce_;
    std::atomic<int> made_{0};
    std::atomic<int> consumed_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> failed_{false};
    std::exception_ptr failure_;
    std::thread producer_;
};
