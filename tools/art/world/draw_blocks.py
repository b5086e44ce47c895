"""draw_blocks"""
from registry import art  # noqa: F401
