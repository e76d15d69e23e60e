# The two commands of the README, and the others a developer needs.
#   make play   set up, build and play the game
#   make test   set up, build and run every test
#   make bench  build and run the benchmarks (never part of make test)
#   make balance  play the standard player profiles for 30 days and write the balance report
#   make server  build and start the score server on 127.0.0.1 (SERVER_PORT, SERVER_DATABASE)
#   make fuzz   run each fuzz target for FUZZ_SECONDS (default 300)
# Each installs the Debian packages it needs when they are missing: with
# apt-get when run as root, otherwise it prints the apt-get line and stops.

SHELL := /bin/bash
BUILD_PACKAGES := g++ cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libstb-dev libopenal-dev \
                  libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri fonts-lato libpqxx-dev \
                  libcpp-httplib-dev libssl-dev
WEB_PACKAGES := g++ cmake ninja-build nlohmann-json3-dev libstb-dev emscripten node-acorn chromium
SANITIZE_PACKAGES := clang libclang-rt-14-dev
TEST_PACKAGES := $(BUILD_PACKAGES) $(WEB_PACKAGES) $(SANITIZE_PACKAGES) libgtest-dev libgmock-dev xvfb xdotool \
                 postgresql
BENCH_PACKAGES := $(TEST_PACKAGES) libbenchmark-dev valgrind time

.PHONY: server bench-server play test fuzz bench balance web play-web bench-web deps-build deps-test deps-bench deps-web deps-node deps-node-debian

define ensure_packages
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing || \
	      { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; }; \
	  else \
	    echo "missing packages; install them with:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

deps-build:
	$(call ensure_packages,$(BUILD_PACKAGES))

deps-test:
	$(call ensure_packages,$(TEST_PACKAGES))

deps-bench:
	$(call ensure_packages,$(BENCH_PACKAGES))

deps-web:
	$(call ensure_packages,$(WEB_PACKAGES))

# Node.js may come from Debian or elsewhere; npm is only asked for when missing.
deps-node:
	@if ! command -v node >/dev/null || ! command -v npm >/dev/null; then \
	  $(MAKE) --no-print-directory deps-node-debian; fi

deps-node-debian:
	$(call ensure_packages,nodejs npm)

# With a display the game opens in a window, watching assets/data for edits
# (designers tune it live); without one the same game plays the demo
# scenario headless and prints what it shows.
play: deps-build
	cmake --preset desktop -DBRELLOW_TESTS=OFF
	cmake --build --preset desktop --target brellow brellow-sim
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./build/desktop/app/desktop/brellow --watch; \
	else \
	  echo "no display: playing scenarios/demo.txt headless (see README for the web build)"; \
	  ./build/desktop/brellow-sim --store build/play-store.db scenarios/demo.txt; \
	fi

# The score server, on its SQLite file in build/server.
SERVER_PORT ?= 8787
SERVER_DATABASE ?= build/server/scores.db
server: deps-build
	cmake --preset desktop -DBRELLOW_TESTS=OFF
	cmake --build --preset desktop --target brellow-server brellow-verifier
	mkdir -p $(dir $(SERVER_DATABASE))
	./build/desktop/brellow-server --port $(SERVER_PORT) --database $(SERVER_DATABASE)

test: deps-test deps-node
	cmake --preset ci
	cmake --build --preset ci
	web/build.sh
	ctest --preset ci -j 2
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize -j 4

# The fuzz targets (clang's libFuzzer, with ASan and UBSan) for FUZZ_SECONDS
# each; what they find new stays in build/sanitize/fuzz/corpus, a crash is
# written as crash-* in the current folder.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := scenario_parser:scenario data_reader:data store_reader:store number_format:number
fuzz: deps-test
	cmake --preset sanitize
	cmake --build --preset sanitize
	@for entry in $(FUZZ_TARGETS); do \
	  name=$${entry%%:*}; corpus=$${entry##*:}; \
	  echo "fuzz_$$name for $(FUZZ_SECONDS) s"; \
	  ./build/sanitize/fuzz/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 \
	    build/sanitize/fuzz/corpus/$$corpus fuzz/corpus/$$corpus || exit 1; \
	done

# The game in the browser: build/web, served on 127.0.0.1:8080 (PORT=, HOST=).
web: deps-web deps-node
	web/build.sh

# With WITH_SCORE_SERVER=1, brellow-server runs beside the page on
# 127.0.0.1:8787 (SCORE_PORT=; its database build/play-score-server.db) and
# the page plays with it at http://127.0.0.1:8080/?scoreserver.
play-web: web
	@if [ -n "$(WITH_SCORE_SERVER)" ]; then \
	  $(MAKE) --no-print-directory deps-build && \
	  cmake --preset desktop -DBRELLOW_TESTS=OFF && \
	  cmake --build --preset desktop --target brellow-server brellow-verifier && \
	  BRELLOW_SERVER=build/desktop/brellow-server web/serve-with-score-server.sh; \
	else \
	  web/serve.sh; \
	fi

bench-web: deps-web deps-node
	bench/web/run.sh

# The balancing bot: 3 profiles x 30 calendar days, report in build/balance/report.md.
balance: deps-build
	cmake --preset balance
	cmake --build --preset balance --target brellow-balance
	./build/release/brellow-balance --days 30 --out build/balance

# The score server under load on loopback, on SQLite and then on PostgreSQL (a throwaway cluster,
# two server instances on it), figures beside baselines of the same run:
# BENCH_SERVER_ARGS="--clients 16 --verifiers 6 --seconds 4 --board 100000".
BENCH_SERVER_ARGS ?=
bench-server: deps-bench
	cmake --preset bench
	cmake --build --preset bench --target brellow_server_bench
	bench/server-figures.sh build/bench/bench/brellow_server_bench --storage sqlite $(BENCH_SERVER_ARGS)
	bench/server-figures.sh build/bench/bench/brellow_server_bench --storage postgresql $(BENCH_SERVER_ARGS)

bench: deps-bench
	cmake --preset bench
	cmake --build --preset bench
	./build/bench/bench/brellow_bench
	bench/run-figures.sh build/bench/brellow-sim
	./build/bench/bench/brellow_allocations
	bench/desktop-figures.sh build/bench/app/desktop/brellow build/bench/bench/baseline_window
