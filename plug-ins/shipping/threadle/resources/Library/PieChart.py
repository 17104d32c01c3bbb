	class Params:
		this = Threadle.Node("Pie Chart", "Pie Chart", "Draws its categories' values as slices of a pie or a ring.")
		data = Threadle.OIPText("Data", "North 3; South 5; East 2; West 4", "Categories separated by semicolons, each a name and its values")
		series = Threadle.OIPText("Series", "This year, Last year", "Series names separated by commas")
		width = Threadle.OIPReal("Width", 1000.0)
		height = Threadle.OIPReal("Height", 800.0)
		x = Threadle.OIPReal("X", 0.0)
		y = Threadle.OIPReal("Y", 0.0)
		colors = Threadle.OIPText("Colours", "", "Red, green and blue of each colour, all separated by blanks")
		chart = Threadle.OutPort("Chart")
	def RunNode(self):
		ys.Thrdl_ClearData(1)
		ys.Thrdl_ClearData(2)
		for row in str(self.Params.data.value).split(";"):
			words = row.split()
			if words:
				ys.Thrdl_SetDataFrame(self.Handle, words[0], [float(w) for w in words[1:]])
		for name in str(self.Params.series.value).split(","):
			if name.strip():
				ys.Thrdl_SerieAdd(name.strip())
		colors = [float(c) for c in str(self.Params.colors.value).split()]
		sizing = [self.Params.width.value, self.Params.height.value, self.Params.x.value, self.Params.y.value, 0.0]
		self.Params.chart.value = ys.Thrdl_PlotIt(self.Handle, "Pie", sizing, colors)
		ys.Thrdl_ClearData(1)
		ys.Thrdl_ClearData(2)
