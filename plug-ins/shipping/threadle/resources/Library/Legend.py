	class Params:
		this = Threadle.Node("Legend Chart", "Legend", "Draws one colour swatch and name per series, stacked up from its point.")
		series = Threadle.OIPText("Series", "North, South, East", "Series names separated by commas")
		x = Threadle.OIPReal("X", 0.0)
		y = Threadle.OIPReal("Y", 0.0)
		colors = Threadle.OIPText("Colours", "255 0 0 0 160 0 0 0 255", "Red, green and blue of each colour, all separated by blanks")
		chart = Threadle.OutPort("Chart")
	def RunNode(self):
		ys.Thrdl_ClearData(1)
		for name in str(self.Params.series.value).split(","):
			if name.strip():
				ys.Thrdl_SerieAdd(name.strip())
		colors = [float(c) for c in str(self.Params.colors.value).split()]
		self.Params.chart.value = ys.Thrdl_PlotIt(self.Handle, "Legend", [1000.0, 1000.0, self.Params.x.value, self.Params.y.value, 0.0], colors)
		ys.Thrdl_ClearData(1)
