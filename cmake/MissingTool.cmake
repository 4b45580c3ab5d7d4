# Run in place of a check whose tools were not found when the build was configured.
message(FATAL_ERROR "not found when the build was configured: ${MISSING}. scripts/setup.sh --test installs "
                    "what the tests need; configure again after it.")
